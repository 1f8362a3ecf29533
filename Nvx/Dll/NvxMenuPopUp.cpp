/*
 * Builds a context menu from a resource or from a copy of another menu and tracks it for an owner
 * window. The inner menu owns the handles while the object itself is merely attached to the popup
 * to show. A menu has to be loaded first and given a window second; until both are done, Activate
 * and VerifyCommand answer failure. The first Activate runs the virtual CustomizeMenu, which turns
 * keyword items into commands, and every Activate tidies the menu before tracking. The edit
 * variant handles its own keywords and then calls the base customisation.
 */
#include "Nvx/Dll/NvxMenuPopUp.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxStringIds.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CNvxMenuPopUp, CMenu)
IMPLEMENT_DYNCREATE(CNvxMenuPopUpEdit, CNvxMenuPopUp)

void CNvxMenuPopUp::CCmdUIPopUp::Enable(BOOL on) {
  m_bEnabled = on;
  CCmdUI::Enable(on != FALSE);
}

void CNvxMenuPopUp::CCmdUIPopUp::SetCheck(int check) {
  m_nCheck = check;
  CCmdUI::SetCheck(check);
}

// m_nCheck is left alone: the check goes straight to the base class, not through the SetCheck
// above.
void CNvxMenuPopUp::CCmdUIPopUp::SetRadio(BOOL on) {
  m_bRadioSet = TRUE;
  CCmdUI::SetCheck(on ? 1 : 0);
}

CNvxMenuPopUp::CNvxMenuPopUp(HINSTANCE module, UINT menuId, CWnd* window) {
  LoadMenu(module, menuId);
  // After a failed load SetWindow refuses the window, so the new object stays invalid.
  if (window) SetWindow(window);
}

CNvxMenuPopUp::CNvxMenuPopUp(HINSTANCE module, const CString& name, CWnd* window) {
  LoadMenu(module, name);
  if (window) SetWindow(window);
}

CNvxMenuPopUp::CNvxMenuPopUp(CMenu* source, CWnd* window) { copyFrom(source, window); }

// A position of 0x00020001 takes the submenu at 1 and then the submenu at 2 inside it; 0xFFFF0001
// stops at the submenu at 1.
CNvxMenuPopUp::CNvxMenuPopUp(const CMenu& menu, DWORD position, CWnd* window) {
  CMenu* source = menu.GetSubMenu(LOWORD(position));
  if (source && HIWORD(position) != 0xFFFF) source = source->GetSubMenu(HIWORD(position));
  if (source) copyFrom(source, window);
}

void CNvxMenuPopUp::copyFrom(CMenu* source, CWnd* window) {
  if (!source || !m_menuInner.CreatePopupMenu()) return;
  NvxMenuCopyRecursive(source, &m_menuInner, 0xFFFFFFFF);
  m_strMenuName = "copy";
  m_nMenuId = 0;
  // Both menu objects now hold the same handle, which is why release has to detach this one before
  // destroying the inner one.
  m_bLoaded = Attach(m_menuInner.GetSafeHmenu());
  m_bCustomized = FALSE;
  if (m_bLoaded && window) SetWindow(window);
}

void CNvxMenuPopUp::release() {
  // The popup belongs to the inner menu (it is its first submenu, or the copy itself).
  Detach();
  m_menuInner.DestroyMenu();
  // The window and m_bWindowSet are kept, so a menu loaded afterwards is valid without another
  // SetWindow.
  m_bLoaded = FALSE;
}

CNvxMenuPopUp::~CNvxMenuPopUp() { release(); }

BOOL CNvxMenuPopUp::LoadMenu(HINSTANCE module, UINT id) {
  if (id == 0) return FALSE;
  // The old menu is given up before the new one is tried, so a failed load leaves nothing loaded;
  // id 0 returns earlier and leaves the old menu in place.
  release();
  m_nMenuId = id;
  m_strMenuName.clear();
  NvxSetResourceHandle(module);
  const BOOL loaded = m_menuInner.CMenu::LoadMenu(id);
  // Restored before the result is tested, so that a failed load does not leave the other module
  // selected.
  NvxRestoreResourceHandle();
  if (!loaded) return FALSE;
  return LoadMenu(m_menuInner);
}

BOOL CNvxMenuPopUp::LoadMenu(HINSTANCE module, const CString& name) {
  if (name.empty()) return FALSE;
  release();
  m_nMenuId = 0;
  m_strMenuName = name;
  // Menus are registered by id; "#n" is the name form of id n.
  if (name.size() < 2 || name[0] != '#') return FALSE;
  char* end = nullptr;
  const unsigned long id = std::strtoul(name.c_str() + 1, &end, 10);
  // "#120" gives id 120; "#12a" stops at the letter, and "#70000" is beyond the 16-bit range of
  // ids.
  if (*end != '\0' || id == 0 || id > 0xFFFF) return FALSE;
  NvxSetResourceHandle(module);
  const BOOL loaded = m_menuInner.CMenu::LoadMenu(static_cast<UINT>(id));
  NvxRestoreResourceHandle();
  if (!loaded) return FALSE;
  return LoadMenu(m_menuInner);
}

BOOL CNvxMenuPopUp::LoadMenu(CMenu& menu) {
  CMenu* first = menu.GetSubMenu(0);
  if (!first) return FALSE;
  m_bLoaded = Attach(first->GetSafeHmenu());
  // The fresh items may hold keywords again, so the next Activate has to customise them.
  m_bCustomized = FALSE;
  return TRUE;
}

BOOL CNvxMenuPopUp::SetWindow(CWnd* window) {
  if (!m_bLoaded) return FALSE;
  m_pWnd = window;
  m_bWindowSet = TRUE;
  return TRUE;
}

DWORD CNvxMenuPopUp::VerifyCommand(UINT id) {
  if (!IsValid()) return 0xFFFFFFFF;
  return VerifyCommand(id, this, 0);
}

// With submenus at positions 1 and 2 of the top level, a command at position 3 of the second gives
// (2 << 16) + 3 = 0x20003. The counter travels by value, so numbers used inside a submenu do not
// shift those of its later siblings.
DWORD CNvxMenuPopUp::VerifyCommand(UINT id, CMenu* menu, UINT counter) {
  const int count = menu->GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    if (menu->GetMenuItemID(i) == id) return (counter << 16) + static_cast<DWORD>(i);
    if (CMenu* sub = menu->GetSubMenu(i)) {
      ++counter;
      const DWORD found = VerifyCommand(id, sub, counter);
      if (found != 0xFFFFFFFF) return found;
    }
  }
  return 0xFFFFFFFF;
}

void CNvxMenuPopUp::CustomizeMenu() { NvxMenuCustomize(this); }

int CNvxMenuPopUp::Activate(const POINT& point, UINT flags) {
  if (!IsValid()) return FALSE;
  if (!m_bCustomized) {
    CustomizeMenu();
    m_bCustomized = TRUE;
  }
  // Deleting an empty submenu can bring two separators together: A, separator, empty submenu,
  // separator, B needs a further round to lose one of them. The sum makes both functions run in
  // each round, and the loop ends when neither deletes anything.
  while (NvxMenuCheckSeparators(this) + NvxMenuCheckEmptyPopupMenus(this) != 0) {
  }
  return TrackPopupMenu(flags, point.x, point.y, m_pWnd, nullptr);
}

int CNvxMenuPopUp::Activate(const CPoint& point, UINT flags) {
  // The cast selects the POINT overload; without it this function would call itself.
  return Activate(static_cast<const POINT&>(point), flags);
}

// The list of texts is not copied. CustomizeMenu reads it at the first showing, so the caller has
// to keep the vector alive until then.
CNvxMenuPopUpEdit::CNvxMenuPopUpEdit(CMenu* source, CWnd* window, std::vector<CString>* texts)
    : CNvxMenuPopUp(source, window), m_pTexts(texts) {}

CNvxMenuPopUpEdit::CNvxMenuPopUpEdit(HINSTANCE module, UINT menuId, CWnd* window, std::vector<CString>* texts)
    : CNvxMenuPopUp(module, menuId, window), m_pTexts(texts) {}

CNvxMenuPopUpEdit::CNvxMenuPopUpEdit(HINSTANCE module, const CString& name, CWnd* window,
                                     std::vector<CString>* texts)
    : CNvxMenuPopUp(module, name, window), m_pTexts(texts) {}

CNvxMenuPopUpEdit::~CNvxMenuPopUpEdit() { m_pTexts = nullptr; }

namespace {

struct EditKeyword {
  const char* keyword;
  UINT stringId;
  UINT (*command)();
};

UINT undoCommand() { return 0x0304; }
UINT redoCommand() { return 0x0454; }
UINT cutCommand() { return 0x0300; }
UINT copyCommand() { return 0x0301; }
UINT pasteCommand() { return 0x0302; }
UINT deleteCommand() { return WM_NVX_EDIT_DELETE; }
UINT selectAllCommand() { return WM_NVX_EDIT_SELECT_ALL; }

// The keywords must be upper case, because they are compared with the upper-cased text from
// NvxMenuKeyword.
const EditKeyword kEditKeywords[] = {
    {"%UNDO", IDS_NVX_MENU_UNDO, undoCommand},       {"%REDO", IDS_NVX_MENU_REDO, redoCommand},
    {"%CUT", IDS_NVX_MENU_CUT, cutCommand},          {"%COPY", IDS_NVX_MENU_COPY, copyCommand},
    {"%PASTE", IDS_NVX_MENU_PASTE, pasteCommand},    {"%DELETE", IDS_NVX_MENU_DELETE, deleteCommand},
    {"%SELECTALL", IDS_NVX_MENU_SELECT_ALL, selectAllCommand},
};

}  // namespace

void CNvxMenuPopUpEdit::CustomizeMenu() {
  HINSTANCE module = NvxGetNvxResourceHandle();
  bool separatorKept = false;
  for (int i = 0; i < GetMenuItemCount();) {
    const UINT position = static_cast<UINT>(i);
    if (NvxMenuIsSeparator(this, position)) {
      if (i == 0 || separatorKept) {
        DeleteMenu(position, MF_BYPOSITION);
        continue;
      }
      separatorKept = true;
      ++i;
      continue;
    }
    // A submenu gets an empty keyword, so its title is never taken for a placeholder.
    const std::string keyword = GetSubMenu(i) ? std::string() : NvxMenuKeyword(this, position);
    if (keyword == "%INSERT") {
      DeleteMenu(position, MF_BYPOSITION);
      // Without texts the placeholder just disappears, and the index stays to examine the item
      // that moved up. With three texts a submenu with commands 2024, 2025 and 2026 takes its
      // place.
      if (m_pTexts && !m_pTexts->empty()) {
        CMenu insert;
        insert.CreatePopupMenu();
        for (std::size_t t = 0; t < m_pTexts->size(); ++t)
          insert.AppendMenu(MF_STRING, InsertFirstCommand + t, (*m_pTexts)[t].c_str());
        std::string title;
        NvxLoadString(module, IDS_NVX_MENU_INSERT, title);
        if (InsertMenu(position, MF_BYPOSITION | MF_POPUP, reinterpret_cast<std::uintptr_t>(insert.GetSafeHmenu()),
                       title.c_str()))
          insert.Detach();
        ++i;
      }
      continue;
    }
    for (const EditKeyword& entry : kEditKeywords)
      if (keyword == entry.keyword) NvxMenuReplaceItem(this, position, module, entry.stringId, entry.command());
    ++i;
  }
  // "%PROPERTIES" is not in the table above and is left to the base class.
  CNvxMenuPopUp::CustomizeMenu();
}
