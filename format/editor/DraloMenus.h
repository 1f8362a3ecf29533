#pragma once
// The editor's menus: 128 (no window open), 129 (edit window), 134 (preview window),
// 132 (the tree's context menu) and 209 (the flag list's column), registered once.

namespace dralo {

void registerMenus();

}  // namespace dralo
