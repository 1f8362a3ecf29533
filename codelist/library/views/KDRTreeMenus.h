#pragma once
// The tree template (library menu resource 216) and the pop-up menus of the tree (150, 154,
// 158, 179, 187, 193, 210) and of the attribute pane (134, 136), registered once with
// platform/ui's menu resources.

namespace kdr {
void registerTreeMenus();
}
