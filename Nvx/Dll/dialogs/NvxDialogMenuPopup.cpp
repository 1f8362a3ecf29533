// Command-UI updates of a popup menu a dialog opens: what a frame window does before a
// popup opens, for the update handlers of the dialog (a CommandTarget).
#include "Nvx/Dll/dialogs/NvxDialogExtensions.h"

#include "platform/ui/CommandTarget.h"
#include "platform/ui/Menu.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr UINT kSubMenuId = static_cast<UINT>(-1);
constexpr UINT kFirstSystemCommand = 0xF000;

// Runs the update handler of id for the item at position and applies its answer; without
// a handler the item is disabled when disableIfNoHandler is set and no command handler
// exists either.
void updateItem(const platform::ui::CommandTarget& target, CMenu& popup, int position, UINT id,
                bool disableIfNoHandler) {
  platform::ui::CmdUI ui(static_cast<int>(id));
  const UINT byPosition = MF_BYPOSITION;
  if (!target.RunUpdate(ui)) {
    if (disableIfNoHandler && !target.HasHandler(static_cast<int>(id)))
      popup.EnableMenuItem(static_cast<UINT>(position), byPosition | MF_GRAYED);
    return;
  }
  popup.EnableMenuItem(static_cast<UINT>(position), byPosition | (ui.enabled ? MF_ENABLED : MF_GRAYED));
  popup.CheckMenuItem(static_cast<UINT>(position), byPosition | (ui.checked ? MF_CHECKED : MF_UNCHECKED));
  if (ui.hasText) {
    CMenu* sub = popup.GetSubMenu(position);
    popup.ModifyMenu(static_cast<UINT>(position), byPosition | MF_STRING | (sub ? MF_POPUP : 0),
                     sub ? reinterpret_cast<std::uintptr_t>(sub->GetSafeHmenu()) : id,
                     ui.text.toUtf8().constData());
  }
}

}  // namespace

void CNvxDialogExtensions::InitMenuPopupFix(QWidget* window, CMenu* popup, UINT, BOOL systemMenu) {
  if (systemMenu || !popup) return;
  const auto* target = dynamic_cast<const platform::ui::CommandTarget*>(window);
  if (!target) return;
  int count = popup->GetMenuItemCount();
  for (int index = 0; index < count; ++index) {
    UINT id = popup->GetMenuItemID(index);
    if (id == 0) continue;  // a separator
    bool disableIfNoHandler = id < kFirstSystemCommand;
    if (id == kSubMenuId) {
      // A sub-menu is updated under the id of its first item.
      CMenu* sub = popup->GetSubMenu(index);
      id = sub && sub->GetMenuItemCount() > 0 ? sub->GetMenuItemID(0) : 0;
      if (id == 0 || id == kSubMenuId) continue;
      disableIfNoHandler = false;
    }
    updateItem(*target, *popup, index, id, disableIfNoHandler);
    // An update handler may have removed items: step back by the removed count, then past
    // the items that carry the id just updated.
    const int now = popup->GetMenuItemCount();
    if (now < count) {
      index = std::max(0, index - (count - now));
      while (index < now && popup->GetMenuItemID(index) == id) ++index;
    }
    count = now;
  }
}
