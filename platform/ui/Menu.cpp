/*
 * Keeps menus as heap-allocated trees of entries and renders them into Qt menus for display. A
 * registry of live handles decides whether a handle may be followed, and CMenu objects are thin
 * wrappers that look entries up and edit them through it. Tracking renders a one-time copy of the
 * tree, runs it, and turns the result into a command id. That result arrives by one of two paths:
 * the action the tracker answers, or, for owner-drawn items, a MenuChoice object filled in by the
 * widget that paints them.
 */
#include "platform/ui/Menu.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidgetAction>

#include <set>
#include <vector>

struct MenuNode;

// The id stays 0 for popups and separators. A popup's sub belongs to the tree and is destroyed
// with it, while data is only the caller's value and is never freed here.
struct MenuEntry {
  UINT flags = 0;
  UINT id = 0;
  std::string text;
  HMENU sub = nullptr;
  std::uintptr_t data = 0;
};

// The permanent object is attached from outside and not owned; the temporary one is made by
// FromHandle on demand and dies with the handle unless DestroyMenu moves it out first.
struct HMENU__ {
  std::vector<MenuEntry> items;
  CMenu* permanent = nullptr;
  std::unique_ptr<CMenu> temporary;
};

namespace {

// Handles are looked up here by address before they are followed, so testing a destroyed one does
// not read freed memory.
std::set<HMENU>& liveMenus() {
  static std::set<HMENU> menus;
  return menus;
}

HMENU newMenu() {
  HMENU menu = new HMENU__;
  liveMenus().insert(menu);
  return menu;
}

void destroyMenu(HMENU menu) {
  if (!IsMenu(menu)) return;
  // Unregistering first makes the handle dead for the rest of the teardown, so meeting it again
  // below ends at the IsMenu test.
  liveMenus().erase(menu);
  for (MenuEntry& entry : menu->items)
    if (entry.sub) destroyMenu(entry.sub);
  if (menu->permanent) menu->permanent->m_hMenu = nullptr;
  // With its handle cleared, the temporary object's destructor finds nothing to destroy when the
  // handle is deleted.
  if (menu->temporary) menu->temporary->m_hMenu = nullptr;
  delete menu;
}

// The menu and index of an item: by position on this level, or by command id anywhere
// below (depth first), as the system searched.
bool locate(HMENU menu, UINT item, UINT flags, HMENU& owner, std::size_t& index) {
  if (!IsMenu(menu)) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return false;
    owner = menu;
    index = item;
    return true;
  }
  // A popup entry never matches by id itself, only what lies below it. With the items 10, a popup
  // holding 20 and 21, and then 20, a search for 20 yields index 0 of the popup's menu, not index
  // 2 of this one.
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const MenuEntry& entry = menu->items[i];
    if (entry.sub) {
      if (locate(entry.sub, item, flags, owner, index)) return true;
    } else if (!(entry.flags & MF_SEPARATOR) && entry.id == item) {
      owner = menu;
      index = i;
      return true;
    }
  }
  return false;
}

// Callers build the entry before touching the tree, so a dead submenu handle fails with the menu
// unchanged. The mask drops addressing bits such as MF_BYPOSITION, which must not show up later in
// GetMenuState. An owner-drawn newItem is stored as a value and not read as a string.
bool makeEntry(UINT flags, std::uintptr_t idNewItem, const char* newItem, MenuEntry& entry) {
  entry.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_OWNERDRAW | MF_SEPARATOR);
  if (flags & MF_POPUP) {
    auto sub = reinterpret_cast<HMENU>(idNewItem);
    if (!IsMenu(sub)) return false;
    entry.sub = sub;
  } else if (!(flags & MF_SEPARATOR)) {
    entry.id = static_cast<UINT>(idNewItem);
  }
  if (flags & MF_OWNERDRAW)
    entry.data = reinterpret_cast<std::uintptr_t>(newItem);
  else if (newItem && !(flags & MF_SEPARATOR))
    entry.text = newItem;
  return true;
}

// Each call builds a fresh tree, so edits to a loaded menu do not reach the registered resource.
// Texts change to GBK here and back to QString when rendered.
HMENU menuOfResource(const std::vector<platform::ui::MenuItem>& items) {
  HMENU menu = newMenu();
  for (const auto& item : items) {
    MenuEntry entry;
    if (!item.subItems.empty()) {
      entry.flags = MF_POPUP;
      entry.sub = menuOfResource(item.subItems);
    } else if (item.separator()) {
      entry.flags = MF_SEPARATOR;
    } else {
      entry.id = static_cast<UINT>(item.id);
    }
    entry.text = platform::text::toGbk(item.text);
    menu->items.push_back(std::move(entry));
  }
  return menu;
}

platform::ui::MenuTracker& tracker() {
  static platform::ui::MenuTracker current;
  return current;
}

// What an owner-drawn item chose, kept with the top menu.
class MenuChoice : public QObject {
 public:
  // The class has no Q_OBJECT of its own, so findChild sees it as a plain QObject; this name is
  // what singles it out in TrackPopupMenu.
  explicit MenuChoice(QObject* parent) : QObject(parent) { setObjectName("terrakMenuChoice"); }
  bool made = false;
  UINT id = 0;
};

// One run of owner-drawn items of a menu, painted through the menu's DrawItem.
class OwnerDrawRun : public QWidget {
 public:
  struct Item {
    UINT id;
    std::uintptr_t data;
    bool grayed;
    QRect rect;
  };

  // Stacks the items from the top and gives them all the widest width. Items measured 100x20 and
  // 140x24 get y 0 and 20, both become 140 wide, and the widget is 140x44. Without an attached
  // CMenu object every measure stays 0 and the run takes no space.
  OwnerDrawRun(HMENU menu, std::vector<Item> items, MenuChoice* choice, QMenu* top)
      : menu_(menu), items_(std::move(items)), choice_(choice), top_(top) {
    // Without tracking, Qt reports moves only while a button is held, and hovering would not
    // highlight.
    setMouseTracking(true);
    int y = 0, width = 0;
    CMenu* object = CMenu::FromHandlePermanent(menu_);
    for (Item& item : items_) {
      MEASUREITEMSTRUCT measure;
      measure.CtlType = ODT_MENU;
      measure.itemID = item.id;
      measure.itemData = item.data;
      if (object) object->MeasureItem(&measure);
      item.rect = QRect(0, y, static_cast<int>(measure.itemWidth), static_cast<int>(measure.itemHeight));
      y += static_cast<int>(measure.itemHeight);
      width = std::max(width, static_cast<int>(measure.itemWidth));
    }
    for (Item& item : items_) item.rect.setWidth(width);
    setFixedSize(width, y);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Looked up at each paint because the object may have been detached or the menu destroyed
    // since; then nothing is drawn.
    CMenu* object = CMenu::FromHandlePermanent(menu_);
    if (!object) return;
    QPainter painter(this);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      DRAWITEMSTRUCT draw;
      draw.CtlType = ODT_MENU;
      draw.itemID = items_[i].id;
      draw.itemAction = ODA_DRAWENTIRE;
      draw.itemState = (static_cast<int>(i) == hovered_ ? ODS_SELECTED : 0) | (items_[i].grayed ? ODS_GRAYED : 0);
      draw.hDC = platform::ui::dcOfPainter(&painter);
      const QRect& r = items_[i].rect;
      // RECT's right and bottom are exclusive, whereas QRect::right() is one less: a 140 wide item
      // at 0 has right() 139 but needs 140 here.
      draw.rcItem = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
      draw.itemData = items_[i].data;
      object->DrawItem(&draw);
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const int index = indexAt(event->position().toPoint());
    if (index != hovered_) {
      hovered_ = index;
      update();
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const int index = indexAt(event->position().toPoint());
    // A release on a grayed item or outside the items leaves the menu open.
    if (index < 0 || items_[index].grayed) return;
    hovered_ = index;
    // Unlike update(), this paints at once, so the chosen item appears selected before the menu
    // closes.
    repaint();
    // The choice must be recorded before the close, since closing the top menu yields no chosen
    // action and TrackPopupMenu then reads it from here.
    if (choice_) {
      choice_->made = true;
      choice_->id = items_[index].id;
    }
    if (top_) top_->close();
  }

 private:
  int indexAt(QPoint point) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].rect.contains(point)) return static_cast<int>(i);
    return -1;
  }

  HMENU menu_;
  std::vector<Item> items_;
  QPointer<MenuChoice> choice_;
  QPointer<QMenu> top_;
  int hovered_ = -1;
};

// Recurses with the same choice and top, so a pick in a run at any depth is recorded in one place
// and closes the whole menu.
void fillMenu(QMenu& target, HMENU menu, MenuChoice* choice, QMenu* top) {
  std::vector<OwnerDrawRun::Item> run;
  auto flushRun = [&] {
    if (run.empty()) return;
    auto* action = new QWidgetAction(&target);
    action->setDefaultWidget(new OwnerDrawRun(menu, std::move(run), choice, top));
    target.addAction(action);
    // A moved-from vector has no guaranteed contents; clearing it makes it ready for the next run.
    run.clear();
  };
  for (const MenuEntry& entry : menu->items) {
    if (entry.flags & MF_OWNERDRAW) {
      run.push_back({entry.id, entry.data, (entry.flags & MF_GRAYED) != 0, {}});
      continue;
    }
    // The pending run has to be added before this entry to keep the tree's order.
    flushRun();
    const QString text = platform::text::fromGbk(entry.text);
    if (entry.flags & MF_SEPARATOR) {
      target.addSeparator();
    } else if (entry.sub) {
      auto* sub = new QMenu(text, &target);
      fillMenu(*sub, entry.sub, choice, top);
      QAction* action = target.addMenu(sub);
      action->setEnabled(!(entry.flags & MF_GRAYED));
    } else {
      QAction* action = target.addAction(text);
      // Valid data marks a real command for TrackPopupMenu; submenu and widget actions carry none.
      action->setData(entry.id);
      action->setEnabled(!(entry.flags & MF_GRAYED));
      if (entry.flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
  }
  flushRun();
}

// WM_MENUSELECT to owner whenever an entry of the menu or of its submenus is highlighted.
void announceSelections(QMenu& menu, HWND owner, HMENU tracked) {
  // The menu is also the context object, so the connection ends with it and the captured reference
  // does not outlive it.
  QObject::connect(&menu, &QMenu::hovered, &menu, [&menu, owner, tracked](QAction* action) {
    const bool popup = action->menu() != nullptr;
    const UINT item = popup ? static_cast<UINT>(menu.actions().indexOf(action)) : action->data().toUInt();
    const UINT flags = (popup ? MF_POPUP : 0u) | (action->isEnabled() ? 0u : MF_GRAYED);
    platform::ui::SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(tracked));
  });
  for (QAction* action : menu.actions())
    if (QMenu* sub = action->menu()) announceSelections(*sub, owner, tracked);
}

}  // namespace

BOOL IsMenu(HMENU menu) { return menu && liveMenus().count(menu) != 0; }

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!IsMenu(menu)) return nullptr;
  if (menu->permanent) return menu->permanent;
  if (!menu->temporary) {
    menu->temporary = std::make_unique<CMenu>();
    // Set directly, because Attach would record this object as the permanent one.
    menu->temporary->m_hMenu = menu;
  }
  return menu->temporary.get();
}

CMenu* CMenu::FromHandlePermanent(HMENU menu) { return IsMenu(menu) ? menu->permanent : nullptr; }

BOOL CMenu::CreateMenu() { return Attach(newMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(newMenu()); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  HMENU menu = m_hMenu;
  if (IsMenu(menu) && menu->temporary.get() == this) {
    // The object kept with the handle outlives it, empty, as the framework's temporary
    // objects did until idle time.
    static std::vector<std::unique_ptr<CMenu>> emptied;
    // Deleting the handle would otherwise delete this object while its own method is still
    // running.
    emptied.push_back(std::move(menu->temporary));
  }
  Detach();
  destroyMenu(menu);
  return TRUE;
}

// Only the first object attached becomes the permanent one, which FromHandle answers and which
// paints owner-drawn items. A later one holds the same handle without taking that place.
BOOL CMenu::Attach(HMENU menu) {
  if (m_hMenu || !IsMenu(menu)) return FALSE;
  m_hMenu = menu;
  if (!menu->permanent) menu->permanent = this;
  return TRUE;
}

// Destroying the menu is now up to whoever takes the returned handle.
HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  if (IsMenu(menu) && menu->permanent == this) menu->permanent = nullptr;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::LoadMenu(UINT id) {
  if (m_hMenu) return FALSE;
  const auto* items = platform::ui::findMenu(id);
  if (!items) return FALSE;
  return Attach(menuOfResource(*items));
}

int CMenu::GetMenuItemCount() const { return IsMenu(m_hMenu) ? static_cast<int>(m_hMenu->items.size()) : -1; }

UINT CMenu::GetMenuItemID(int position) const {
  if (!IsMenu(m_hMenu) || position < 0 || static_cast<std::size_t>(position) >= m_hMenu->items.size())
    return 0xFFFFFFFF;
  const MenuEntry& entry = m_hMenu->items[static_cast<std::size_t>(position)];
  if (entry.sub) return 0xFFFFFFFF;
  return (entry.flags & MF_SEPARATOR) ? 0 : entry.id;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  HMENU owner = nullptr;
  std::size_t index = 0;
  if (!locate(m_hMenu, item, flags, owner, index)) return 0xFFFFFFFF;
  return owner->items[index].flags;
}

// The length counts GBK bytes, not characters: one Chinese character followed by "A" gives 3.
int CMenu::GetMenuString(UINT item, std::string& text, UINT flags) const {
  HMENU owner = nullptr;
  std::size_t index = 0;
  text.clear();
  if (!locate(m_hMenu, item, flags, owner, index)) return 0;
  text = owner->items[index].text;
  return static_cast<int>(text.size());
}

CMenu* CMenu::GetSubMenu(int position) const {
  if (!IsMenu(m_hMenu) || position < 0 || static_cast<std::size_t>(position) >= m_hMenu->items.size())
    return nullptr;
  return FromHandle(m_hMenu->items[static_cast<std::size_t>(position)].sub);
}

std::uintptr_t CMenu::GetMenuItemData(UINT item, UINT flags) const {
  HMENU owner = nullptr;
  std::size_t index = 0;
  if (!locate(m_hMenu, item, flags, owner, index)) return 0;
  return owner->items[index].data;
}

BOOL CMenu::AppendMenu(UINT flags, std::uintptr_t idNewItem, const char* newItem) {
  // 0xFFFFFFFF lies beyond any item count, so InsertMenu falls back to the end.
  return InsertMenu(0xFFFFFFFF, flags | MF_BYPOSITION, idNewItem, newItem);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, std::uintptr_t idNewItem, const char* newItem) {
  if (!IsMenu(m_hMenu)) return FALSE;
  MenuEntry entry;
  if (!makeEntry(flags, idNewItem, newItem, entry)) return FALSE;
  HMENU owner = m_hMenu;
  std::size_t index = m_hMenu->items.size();
  if (flags & MF_BYPOSITION) {
    // With three items, position 1 inserts before the second, while 7 leaves index at 3 and
    // appends.
    if (position < index) index = position;
  } else if (!locate(m_hMenu, position, flags, owner, index)) {
    return FALSE;
  }
  owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  return TRUE;
}

// Replaces the entry as a whole: a checked item modified without MF_CHECKED loses its check, and
// one given no text loses its text.
BOOL CMenu::ModifyMenu(UINT position, UINT flags, std::uintptr_t idNewItem, const char* newItem) {
  HMENU owner = nullptr;
  std::size_t index = 0;
  if (!locate(m_hMenu, position, flags, owner, index)) return FALSE;
  MenuEntry entry;
  if (!makeEntry(flags, idNewItem, newItem, entry)) return FALSE;
  MenuEntry& old = owner->items[index];
  // A popup replaced by another item is destroyed, as the system did.
  if (old.sub && old.sub != entry.sub) destroyMenu(old.sub);
  old = std::move(entry);
  return TRUE;
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
  HMENU owner = nullptr;
  std::size_t index = 0;
  if (!locate(m_hMenu, position, flags, owner, index)) return FALSE;
  // A submenu stays live after this but no longer goes with its parent, so it needs a DestroyMenu
  // of its own.
  owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
  return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
  HMENU owner = nullptr;
  std::size_t index = 0;
  if (!locate(m_hMenu, position, flags, owner, index)) return FALSE;
  // Read before the erase, after which index names the following entry or none.
  HMENU sub = owner->items[index].sub;
  owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
  if (sub) destroyMenu(sub);
  return TRUE;
}

// The enable word carries both the new state and the addressing mode. For an item with flags
// 0x0009 (grayed and checked), MF_ENABLED answers 0x0001 and leaves 0x0008.
UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
  HMENU owner = nullptr;
  std::size_t index = 0;
  if (!locate(m_hMenu, item, enable, owner, index)) return 0xFFFFFFFF;
  UINT& flags = owner->items[index].flags;
  const UINT previous = flags & (MF_GRAYED | MF_DISABLED);
  flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
  HMENU owner = nullptr;
  std::size_t index = 0;
  if (!locate(m_hMenu, item, check, owner, index)) return 0xFFFFFFFF;
  UINT& flags = owner->items[index].flags;
  const UINT previous = flags & MF_CHECKED;
  flags = (flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT*) {
  if (!IsMenu(m_hMenu)) return FALSE;
  std::unique_ptr<QMenu> menu = platform::ui::renderMenu(m_hMenu);
  const QPoint point(x, y);
  const HWND selectOwner = owner ? owner->m_hWnd : nullptr;
  if (selectOwner) announceSelections(*menu, selectOwner, m_hMenu);
  QAction* chosen = tracker() ? tracker()(*menu, point) : menu->exec(point);
  // The owner window may be destroyed while the menu is open, so its handle is tested again before
  // the closing message.
  if (selectOwner && platform::ui::IsWindow(selectOwner))
    platform::ui::SendMessage(selectOwner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  UINT id = 0;
  // Kept apart from the id so that a chosen command with id 0 still counts when WM_COMMAND is
  // sent; with TPM_RETURNCMD it looks the same as no choice.
  bool made = false;
  if (chosen && chosen->data().isValid()) {
    id = chosen->data().toUInt();
    made = true;
  } else if (auto* choice = menu->findChild<MenuChoice*>("terrakMenuChoice"); choice && choice->made) {
    id = choice->id;
    made = true;
  }
  if (flags & TPM_RETURNCMD) return made ? static_cast<BOOL>(id) : 0;
  if (!made) return FALSE;
  if (owner && owner->m_hWnd) platform::ui::SendMessage(owner->m_hWnd, WM_COMMAND, id, 0);
  return TRUE;
}

// A menu with owner-drawn items needs both overridden: these defaults paint nothing and leave the
// sizes at 0.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(MEASUREITEMSTRUCT*) {}

namespace platform::ui {

// An empty function brings back QMenu::exec.
void setMenuTracker(MenuTracker next) { tracker() = std::move(next); }

std::unique_ptr<QMenu> renderMenu(HMENU menu) {
  auto top = std::make_unique<QMenu>();
  if (!IsMenu(menu)) return top;
  // Parented to the top menu, so it lives exactly as long as the rendered menu; a dead handle
  // gives an empty menu without one.
  auto* choice = new MenuChoice(top.get());
  fillMenu(*top, menu, choice, top.get());
  return top;
}

}  // namespace platform::ui
