#pragma once
// CMenu: a menu as the framework's window code edits it, a tree of items addressed by
// position or by command id (HMENU handles: a menu lives until DestroyMenu, which takes its
// submenus with it; RemoveMenu detaches a submenu without destroying it). Texts are GBK.
// Tracking renders the tree into a QMenu: a command becomes an action whose data is its id,
// a run of owner-drawn items becomes one widget action that paints them through the
// DrawItem of the CMenu object attached to their menu, all in one coordinate system, as a
// menu window painted them.

#include "platform/ui/Gdi.h"
#include "platform/ui/winapi/RuntimeClass.h"
#include "platform/ui/winapi/WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CWnd;
class QAction;
class QMenu;
class QPoint;

struct HMENU__;
using HMENU = HMENU__*;

enum : UINT {
  MF_BYCOMMAND = 0x0000,
  MF_BYPOSITION = 0x0400,
  MF_STRING = 0x0000,
  MF_ENABLED = 0x0000,
  MF_GRAYED = 0x0001,
  MF_DISABLED = 0x0002,
  MF_UNCHECKED = 0x0000,
  MF_CHECKED = 0x0008,
  MF_POPUP = 0x0010,
  MF_OWNERDRAW = 0x0100,
  MF_SEPARATOR = 0x0800,
};
// TrackPopupMenu flags.
enum : UINT { TPM_LEFTALIGN = 0x0000, TPM_RIGHTBUTTON = 0x0002, TPM_NONOTIFY = 0x0080, TPM_RETURNCMD = 0x0100 };
// Sent to the owner of a tracked menu as the highlight moves: wParam MAKEWPARAM(command id,
// or a popup entry's position, and the entry's MF_ flags), lParam the tracked menu; the
// flags 0xFFFF with lParam 0 when the menu closed.
enum : UINT { WM_MENUSELECT = 0x011F };
// Owner-drawn menu items, and the answers of GetMenuItemID and GetMenuState for no item.
enum : UINT { ODT_MENU = 1, ODS_GRAYED = 0x02 };
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  std::uintptr_t itemData = 0;
};

BOOL IsMenu(HMENU menu);

class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)

 public:
  CMenu() = default;
  // Destroys the menu the object holds (Detach first to keep it).
  ~CMenu() override;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }
  // The object attached to the menu, else an object kept with the handle (never owning it);
  // null for a dead handle.
  static CMenu* FromHandle(HMENU menu);
  static CMenu* FromHandlePermanent(HMENU menu);

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL DestroyMenu();
  BOOL Attach(HMENU menu);
  HMENU Detach();
  // The menu registered under id (platform/ui/MenuResource): a bar whose items are its
  // entries. FALSE when no menu has the id or the object holds one.
  BOOL LoadMenu(UINT id);

  // -1 without a menu.
  int GetMenuItemCount() const;
  // The command id; 0xFFFFFFFF for a popup entry or no item, 0 for a separator.
  UINT GetMenuItemID(int position) const;
  // The item's flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_OWNERDRAW);
  // 0xFFFFFFFF for no item.
  UINT GetMenuState(UINT item, UINT flags) const;
  // The item's text into text; its length, 0 for no item.
  int GetMenuString(UINT item, std::string& text, UINT flags) const;
  // The submenu of a popup entry, null otherwise.
  CMenu* GetSubMenu(int position) const;
  // The item data of an owner-drawn item (the pointer given in place of the text).
  std::uintptr_t GetMenuItemData(UINT item, UINT flags) const;

  // With MF_POPUP, idNewItem is the submenu's handle; with MF_OWNERDRAW, newItem is the
  // item data; MF_BYPOSITION -1 (or one past the end) appends.
  BOOL AppendMenu(UINT flags, std::uintptr_t idNewItem = 0, const char* newItem = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, std::uintptr_t idNewItem = 0, const char* newItem = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, std::uintptr_t idNewItem = 0, const char* newItem = nullptr);
  BOOL RemoveMenu(UINT position, UINT flags);
  BOOL DeleteMenu(UINT position, UINT flags);
  // The previous state (MF_GRAYED or MF_ENABLED; MF_CHECKED or MF_UNCHECKED), 0xFFFFFFFF
  // for no item.
  UINT EnableMenuItem(UINT item, UINT enable);
  UINT CheckMenuItem(UINT item, UINT check);

  // Shows the menu at the screen point for owner. With TPM_RETURNCMD the chosen command
  // id (0 for none); otherwise WM_COMMAND of the choice is sent to owner and the answer is
  // TRUE when something was chosen. The owner hears WM_MENUSELECT while the menu is open.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* exclude = nullptr);

  // Owner-drawn items of this menu are painted and measured here.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  virtual void MeasureItem(MEASUREITEMSTRUCT* measureItem);
};

namespace platform::ui {

// Shows a rendered menu and answers the chosen action (null: nothing chosen). The default
// runs QMenu::exec at the point; tests put one in that inspects and chooses.
using MenuTracker = std::function<QAction*(QMenu& menu, const QPoint& point)>;
void setMenuTracker(MenuTracker tracker);
// The QMenu of a menu tree (owned by the caller): each command action carries its id in
// data(), owner-drawn runs are widget actions; UTF-8 texts.
std::unique_ptr<QMenu> renderMenu(HMENU menu);

}  // namespace platform::ui
