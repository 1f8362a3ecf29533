#pragma once
// The pop-up menus of the list views (library menu resources 140, 143, 146, 148, 175, 176,
// 189, 190, 192), registered once with platform/ui's menu resources.

namespace kdr {
void registerPaneMenus();
}
