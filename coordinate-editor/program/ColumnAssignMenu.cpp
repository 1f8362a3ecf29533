/*
 * Runs the two pop-up menus through which a preview column is assigned a field, and tracks which
 * entries are used up. Load fills both menus and makes the first active, SetMode switches between
 * them, and Track shows the active one. Mark and Unmark find an entry by its displayed title and
 * change one greyed set, which both menus read when they ask whether an entry is enabled.
 */
#include "coordinate-editor/program/ColumnAssignMenu.h"

#include "platform/ui/MenuResource.h"

namespace mirel {

void RegisterAssignMenus() {
  using platform::ui::menuCommand;
  platform::ui::registerMenu(
      IDR_ASSIGN_POINT_MENU,
      {menuCommand(ID_ASSIGN_POINT_NUMBER, "Point Number"), menuCommand(ID_ASSIGN_X, "X"),
       menuCommand(ID_ASSIGN_Y, "Y"), menuCommand(ID_ASSIGN_H, "H"), menuCommand(ID_ASSIGN_CODE, "Code"),
       platform::ui::menuSeparator(), menuCommand(ID_ASSIGN_DELETE, "Delete"),
       menuCommand(ID_ASSIGN_DELETE_ALL, "Delete all")});
  platform::ui::registerMenu(IDR_ASSIGN_DELETE_MENU, {menuCommand(ID_ASSIGN_DELETE, "Delete"),
                                                       menuCommand(ID_ASSIGN_DELETE_ALL, "Delete all")});
}

}  // namespace mirel

namespace {

// Drops everything from the tab on, then every access key mark, so "&Code\tCtrl+C" becomes "Code"
// and can be compared with a column title.
QString plainText(const QString& text) {
  QString plain = text.section(QLatin1Char('\t'), 0, 0);
  return plain.remove(QLatin1Char('&'));
}

// Searches depth first. An entry that has a submenu is not matched by its own id; only its
// children are tried.
const platform::ui::MenuItem* findItem(const std::vector<platform::ui::MenuItem>& items, int id) {
  for (const platform::ui::MenuItem& item : items) {
    if (item.id == id && item.subItems.empty()) return &item;
    if (const platform::ui::MenuItem* inner = findItem(item.subItems, id)) return inner;
  }
  return nullptr;
}

}  // namespace

class CColumnAssignMenu::Menu : public CPopUpMenu {
 public:
  explicit Menu(const std::set<int>& greyed) : greyed_(greyed) {}

 protected:
  int OnEnableMenuItem(int commandId, unsigned) override { return greyed_.count(commandId) != 0 ? 1 : 0; }

 private:
  const std::set<int>& greyed_;
};

// greyed_ is declared after the two menus, so it is not yet constructed here. Binding a reference
// to it is fine, but the Menu constructor must not read it.
CColumnAssignMenu::CColumnAssignMenu() : first_(std::make_unique<Menu>(greyed_)), second_(std::make_unique<Menu>(greyed_)) {}

// Defined here because Menu is incomplete in the header and unique_ptr needs the full type to
// delete it.
CColumnAssignMenu::~CColumnAssignMenu() = default;

bool CColumnAssignMenu::Load(unsigned firstMenu, unsigned secondMenu, QWidget* owner) {
  if (!first_->LoadMenuA(firstMenu) || !second_->LoadMenuA(secondMenu)) return false;
  first_->SetWindow(owner);
  second_->SetWindow(owner);
  active_ = first_.get();
  return true;
}

// Both menus share one greyed set, so the first menu always has the second's states.
void CColumnAssignMenu::SetMode(int mode) { active_ = mode == 1 ? first_.get() : second_.get(); }

int CColumnAssignMenu::itemIdOfText(const QString& text) const {
  for (const Menu* menu : {first_.get(), second_.get()})
    for (const platform::ui::MenuItem& item : menu->Items())
      if (item.id != 0 && plainText(item.text) == text) return item.id;
  return 0;
}

// Frees the entry named by the column's old title before greying the new one, so reassigning the
// same field leaves it greyed. The new record goes in front of the item's earlier ones, or at the
// very front for a new item, so TextOfCode meets the newest of an item first.
void CColumnAssignMenu::Mark(int itemId, const QString& oldTitle, int code, bool grey) {
  if (const int old = itemIdOfText(oldTitle)) SetGreyed(old, false);
  if (grey) SetGreyed(itemId, true);
  auto at = records_.begin();
  while (at != records_.end() && at->itemId != itemId) ++at;
  if (at == records_.end()) at = records_.begin();
  records_.insert(at, Record{ItemText(itemId), code, itemId});
}

void CColumnAssignMenu::Unmark(const QString& title) {
  if (const int id = itemIdOfText(title)) SetGreyed(id, false);
}

QString CColumnAssignMenu::TextOfCode(int code) const {
  for (const Record& record : records_)
    if (record.code == code) return ItemText(record.itemId);
  return {};
}

void CColumnAssignMenu::Reset() { greyed_.clear(); }

void CColumnAssignMenu::SetGreyed(int itemId, bool grey) {
  if (grey)
    greyed_.insert(itemId);
  else
    greyed_.erase(itemId);
}

bool CColumnAssignMenu::IsGreyed(int itemId) const { return greyed_.count(itemId) != 0; }

QString CColumnAssignMenu::ItemText(int itemId) const {
  for (const Menu* menu : {first_.get(), second_.get()})
    if (const platform::ui::MenuItem* item = findItem(menu->Items(), itemId)) return plainText(item->text);
  return {};
}

void CColumnAssignMenu::SetHandler(std::function<void(int)> handler) {
  // The first menu gets a copy and the second the moved original; the other order would hand on an
  // emptied handler.
  first_->SetHandler(handler);
  second_->SetHandler(std::move(handler));
}

int CColumnAssignMenu::Track(const QPoint& screenPoint) {
  if (active_ == nullptr) return 0;
  return active_->Activate(screenPoint, CPopUpMenu::TPM_RIGHTBUTTON);
}
