/*
 * Keeps an editable copy of a registered menu and shows it as a QMenu. LoadMenuA fills the copy,
 * the Remove methods change only that copy, and Activate builds a new QMenu from it on each call.
 * Activate waits for the choice, then passes the id to the handler or up through the owner's
 * parents. Loading again brings removed entries back.
 */
#include "maker/uxk002/PopUpMenu.h"

#include "platform/ui/CommandTarget.h"
#include "platform/ui/MainFrame.h"

#include <QAction>
#include <QMenu>

namespace {

// Searches in menu order, going into each sub-menu, and stops at the first match, so an id that
// occurs twice takes two calls. The return right after erase matters, because the iterator is no
// longer valid.
bool removeFrom(std::vector<platform::ui::MenuItem>& items, int commandId) {
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->id == commandId && !it->separator()) {
      items.erase(it);
      return true;
    }
    if (removeFrom(it->subItems, commandId)) return true;
  }
  return false;
}

bool contains(const std::vector<platform::ui::MenuItem>& items, int commandId) {
  for (const auto& item : items)
    if ((item.id == commandId && !item.separator()) || contains(item.subItems, commandId)) return true;
  return false;
}

// The framework routed a pop-up's command to its owner window; here that is the owner's
// command route, or the main frame the owner lives in.
void deliver(QWidget* owner, int id) {
  // Goes outward from the owner: a target that declines the command leaves it to its parent, while
  // a main frame ends the walk whatever ExecuteCommand does.
  for (QWidget* widget = owner; widget; widget = widget->parentWidget()) {
    if (auto* frame = qobject_cast<platform::ui::MainFrame*>(widget)) {
      frame->ExecuteCommand(id);
      return;
    }
    if (auto* target = dynamic_cast<platform::ui::CommandTarget*>(widget); target && target->RunCommand(id)) return;
  }
}

}  // namespace

CPopUpMenu::CPopUpMenu(unsigned menuId, QWidget* owner) : owner_(owner) { LoadMenuA(menuId); }

// An unknown menuId empties the list and makes Activate return 0 at once. When a lone pop-up is
// unwrapped, its entries are copied first because they live inside the vector being replaced;
// RemoveMenuAt positions then count those entries.
int CPopUpMenu::LoadMenuA(unsigned menuId) {
  const auto* items = platform::ui::findMenu(menuId);
  loaded_ = items != nullptr;
  items_ = items ? *items : std::vector<platform::ui::MenuItem>{};
  // A context-menu resource holds one pop-up whose entries are the menu.
  if (items_.size() == 1 && !items_.front().subItems.empty()) items_ = std::vector(items_.front().subItems);
  return loaded_ ? 1 : 0;
}

bool CPopUpMenu::RemoveMenu(int commandId) { return removeFrom(items_, commandId); }

bool CPopUpMenu::RemoveMenuAt(int position) {
  if (position < 0 || position >= static_cast<int>(items_.size())) return false;
  items_.erase(items_.begin() + position);
  return true;
}

bool CPopUpMenu::HasItem(int commandId) const { return contains(items_, commandId); }

int CPopUpMenu::Activate(const QPoint& screenPoint, unsigned flags) {
  if (!loaded_) return 0;
  QMenu menu(owner_);
  // A named std::function, captured by reference, lets the lambda call itself for sub-menus.
  std::function<void(QMenu&, const std::vector<platform::ui::MenuItem>&)> fill =
      [&](QMenu& target, const std::vector<platform::ui::MenuItem>& items) {
        for (const auto& item : items) {
          if (item.separator()) {
            target.addSeparator();
          } else if (!item.subItems.empty()) {
            fill(*target.addMenu(item.text), item.subItems);
          } else {
            // Only the text before the tab is shown: "Copy\tCtrl+C" becomes "Copy".
            QAction* action = target.addAction(item.text.section('\t', 0, 0));
            action->setData(item.id);
            action->setEnabled(OnEnableMenuItem(item.id, 0) == 0);
          }
        }
      };
  fill(menu, items_);
  QAction* chosen = menu.exec(screenPoint);
  if (!chosen) return 0;
  const int id = chosen->data().toInt();
  if (handler_)
    handler_(id);
  else
    deliver(owner_, id);
  return id;
}
