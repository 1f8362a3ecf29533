/*
 * Walks a popup by position, lets the command target fill a CmdUI for each entry with a usable id
 * and writes the outcome back to the plain items only.
 */
#include "Nvx/Dll/NvxMenuUpdate.h"

#include "platform/text/qt/QtText.h"

namespace {

constexpr UINT kFirstSystemCommand = 0xF000;
constexpr UINT kNoItem = 0xFFFFFFFF;

// The id is passed along because ModifyMenu sets the item's command together with its text.
void apply(CMenu& popup, int index, UINT id, const platform::ui::CmdUI& ui) {
  const UINT at = static_cast<UINT>(index);
  // A new text replaces the item's flags: it comes first.
  if (ui.hasText) popup.ModifyMenu(at, MF_BYPOSITION | MF_STRING, id, platform::text::toGbk(ui.text).c_str());
  popup.EnableMenuItem(at, MF_BYPOSITION | (ui.enabled ? MF_ENABLED : MF_GRAYED));
  popup.CheckMenuItem(at, MF_BYPOSITION | (ui.checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

void NvxUpdateMenuCommands(CMenu& popup, const platform::ui::CommandTarget& target) {
  int count = popup.GetMenuItemCount();
  for (int index = 0; index < count; ++index) {
    UINT id = popup.GetMenuItemID(index);
    if (id == 0) continue;  // a separator
    const bool submenu = id == kNoItem;
    if (submenu) {
      // An entry that opens a submenu has no id of its own. It is skipped when the submenu is
      // empty or begins with a separator or another submenu.
      CMenu* sub = popup.GetSubMenu(index);
      id = sub ? sub->GetMenuItemID(0) : kNoItem;
      if (id == 0 || id == kNoItem) continue;
    }
    platform::ui::CmdUI ui(static_cast<int>(id));
    const bool updated = target.RunUpdate(ui);
    if (!submenu) {
      if (updated)
        apply(popup, index, id, ui);
      else if (id < kFirstSystemCommand)
        popup.EnableMenuItem(static_cast<UINT>(index),
                             MF_BYPOSITION | (target.HasHandler(static_cast<int>(id)) ? MF_ENABLED : MF_GRAYED));
    }
    // Items an update function removed: step back over them and on past this command.
    const int now = popup.GetMenuItemCount();
    if (now < count) {
      index -= count - now;
      while (index < now && popup.GetMenuItemID(index) == id) ++index;
    }
    // The loop bound follows the menu, whether an update function took items out or put some in.
    count = now;
  }
}
