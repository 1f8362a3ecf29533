#pragma once
// The pop-up menus of the explorer panes as menu resources: 132 for a pane with serial
// ports, 133 for one with drives only.

namespace explorer {

// Registers both menus once per process.
void registerExplorerMenus();

}  // namespace explorer
