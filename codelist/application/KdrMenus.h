#pragma once
// The code-list program's menus, and the "数据" entry of the menu bar replaced by the
// popup that fits the item selected in the active window: a code list (with or without
// layers), a layer, a code, an attribute, or nothing.

#include "platform/ui/MenuResource.h"

#include <optional>
#include <vector>

namespace kdrapp {

// Registers the program's menus 128, 129, 130 to 134 and 136 among its own resources (the
// libraries' menus of the same ids are others).
void RegisterMenus();
// The program's menu of that id; null when there is none.
const std::vector<platform::ui::MenuItem>* ProgramMenu(unsigned menuId);

// The popup menu id for a selection kind (1 to 10, -1 for nothing).
unsigned DataMenuOf(int kind);

// What the merge knows of the active window's object manager: none, or the template's
// "AttrNameEditOn".
struct ManagerState {
  bool attrNameEditOn = true;
};

// The menu bar with its "数据" entry (the entry before 33038, searched from the second
// entry on) replaced by the popup for kind, its text kept. False, and the bar unchanged,
// when the bar has no 33038 or the popup's menu is not registered.
bool MergeDataPopup(std::vector<platform::ui::MenuItem>& bar, int kind, const std::optional<ManagerState>& manager);

}  // namespace kdrapp
