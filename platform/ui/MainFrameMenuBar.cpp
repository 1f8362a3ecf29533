// The main frame's menu bar as a menu tree, rendered into its QMenuBar.
#include "platform/ui/MainFrame.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <string>

namespace platform::ui {

namespace {

// DrawMenuBar gives this object name to the command actions it puts directly on the bar, so the
// next redraw finds those and leaves other actions alone.
constexpr const char* kTreeEntry = "terrakMenuTreeEntry";

QString entryText(CMenu* tree, int position) {
  std::string text;
  tree->GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
  return platform::text::fromGbk(text);
}

}  // namespace

CMenu* MainFrame::GetMenu() const { return CMenu::FromHandle(menuTree_); }

// Only the handle is kept: the tree is not copied, and the one it replaces is not destroyed. A
// dead handle is refused with the current menu left in place; null empties the bar.
bool MainFrame::SetMenu(CMenu* menu) {
  HMENU next = menu ? menu->GetSafeHmenu() : nullptr;
  if (menu && !IsMenu(next)) return false;
  menuTree_ = next;
  if (!menuTree_) {
    ShowMenuBar({}, {});
    return true;
  }
  return DrawMenuBar();
}

// Rebuilds the whole bar, so later edits of the tree show only after another call. Old command
// entries go through deleteLater, which lets a command triggered from one of them redraw the bar
// while that action is still emitting.
bool MainFrame::DrawMenuBar() {
  CMenu* tree = GetMenu();
  if (!tree) return false;
  // The bar's old menus go as ShowMenuBar lets them go; its own command entries with them.
  for (QAction* old : menuBar()->findChildren<QAction*>(kTreeEntry, Qt::FindDirectChildrenOnly)) old->deleteLater();
  ShowMenuBar({}, {});
  for (int position = 0; position < tree->GetMenuItemCount(); ++position) {
    const UINT state = tree->GetMenuState(static_cast<UINT>(position), MF_BYPOSITION);
    const QString text = entryText(tree, position);
    if (CMenu* sub = tree->GetSubMenu(position)) {
      QMenu* menu = menuBar()->addMenu(text);
      menu->menuAction()->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
      fillMenuFromTree(menu, sub);
    } else if (state & MF_SEPARATOR) {
      menuBar()->addSeparator();
    } else {
      // Grayed flags in the tree count for popups only; a command's state comes from QueryCommand.
      QAction* action = entryCommand(menuBar(), tree->GetMenuItemID(position), text);
      action->setObjectName(kTreeEntry);
      menuBar()->addAction(action);
    }
  }
  return true;
}

QAction* MainFrame::entryCommand(QObject* parent, unsigned id, const QString& text) {
  auto* action = new QAction(text, parent);
  action->setData(id);
  connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(static_cast<int>(id)); });
  refreshEntry(action);
  return action;
}

// A text given by QueryCommand stays on the action until another replaces it, and any nonzero
// checked value shows as a plain tick.
void MainFrame::refreshEntry(QAction* action) const {
  const CmdUI ui = QueryCommand(action->data().toInt());
  action->setEnabled(ui.enabled);
  action->setCheckable(ui.checked != 0);
  action->setChecked(ui.checked != 0);
  if (ui.hasText) action->setText(ui.text);
}

void MainFrame::fillMenuFromTree(QMenu* menu, CMenu* tree) {
  // The commands' states come from the update functions whenever the menu opens.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    // Popups and separators carry no id in data(); without the test they would be queried as
    // command 0.
    for (QAction* action : menu->actions())
      if (!action->menu() && !action->isSeparator()) refreshEntry(action);
  });
  for (int position = 0; position < tree->GetMenuItemCount(); ++position) {
    const UINT state = tree->GetMenuState(static_cast<UINT>(position), MF_BYPOSITION);
    const QString text = entryText(tree, position);
    if (CMenu* sub = tree->GetSubMenu(position)) {
      QMenu* child = menu->addMenu(text);
      child->menuAction()->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
      fillMenuFromTree(child, sub);
    } else if (state & MF_SEPARATOR) {
      menu->addSeparator();
    } else {
      // An action per entry: a command may stand in two menus under two texts.
      menu->addAction(entryCommand(menu, tree->GetMenuItemID(position), text));
    }
  }
}

}  // namespace platform::ui
