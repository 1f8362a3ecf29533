#pragma once
// CNvxMenuPopUp: a context menu loaded from a menu resource (its first submenu is what is
// shown) or copied from another menu, customised once ("%PROPERTIES"), tidied at every
// showing and tracked for an owner window. CNvxMenuPopUpEdit adds the edit commands
// ("%UNDO" ... "%SELECTALL") and the "%INSERT" submenu of the caller's texts (commands
// 2024 + index). CCmdUIPopUp records what update handlers set.

#include "Nvx/Dll/NvxMenuFunctions.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/MfcNames.h"
#include "platform/ui/Wnd.h"

#include <vector>

class NVX_API CNvxMenuPopUp : public CMenu {
  DECLARE_DYNCREATE(CNvxMenuPopUp)

 public:
  class NVX_API CCmdUIPopUp : public CCmdUI {
   public:
    CCmdUIPopUp() : CCmdUI(0) {}
    virtual ~CCmdUIPopUp() = default;
    void Enable(BOOL on = TRUE);
    void SetCheck(int check = 1);
    // Marks radio as set whatever the argument.
    void SetRadio(BOOL on = TRUE);

    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    BOOL m_bRadioSet = FALSE;
  };

  CNvxMenuPopUp() = default;
  CNvxMenuPopUp(HINSTANCE module, UINT menuId, CWnd* window);
  CNvxMenuPopUp(HINSTANCE module, const CString& name, CWnd* window);
  CNvxMenuPopUp(CMenu* source, CWnd* window);
  // The submenu of menu at LOWORD(position), and its submenu at HIWORD unless 0xFFFF.
  CNvxMenuPopUp(const CMenu& menu, DWORD position, CWnd* window);
  ~CNvxMenuPopUp() override;

  // FALSE for id 0 or a menu without a first submenu. A name "#n" names the menu of id n.
  virtual BOOL LoadMenu(HINSTANCE module, const CString& name);
  virtual BOOL LoadMenu(HINSTANCE module, UINT id);
  // FALSE when nothing is loaded.
  virtual BOOL SetWindow(CWnd* window);
  // (submenu counter << 16) + position of the first item with the command, depth first;
  // 0xFFFFFFFF when not valid or not found.
  virtual DWORD VerifyCommand(UINT id);
  virtual void CustomizeMenu();
  // Customises on the first showing, tidies until nothing changes, tracks; what tracking
  // answers (FALSE when not valid).
  virtual int Activate(const POINT& point, UINT flags);
  virtual int Activate(const CPoint& point, UINT flags);

  UINT GetMenuId() const { return m_nMenuId; }
  const CString& GetMenuName() const { return m_strMenuName; }
  BOOL IsCustomized() const { return m_bCustomized; }

 protected:
  BOOL LoadMenu(CMenu& menu);
  BOOL IsValid() const { return m_bLoaded && m_bWindowSet; }
  DWORD VerifyCommand(UINT id, CMenu* menu, UINT counter);

 private:
  void copyFrom(CMenu* source, CWnd* window);
  void release();

  UINT m_nMenuId = 0;
  CString m_strMenuName;
  BOOL m_bLoaded = FALSE;
  BOOL m_bWindowSet = FALSE;
  CMenu m_menuInner;
  BOOL m_bCustomized = FALSE;
  CWnd* m_pWnd = nullptr;
};

class NVX_API CNvxMenuPopUpEdit : public CNvxMenuPopUp {
  DECLARE_DYNCREATE(CNvxMenuPopUpEdit)

 public:
  // The first command of the "%INSERT" submenu.
  static constexpr UINT InsertFirstCommand = 2024;

  CNvxMenuPopUpEdit() = default;
  CNvxMenuPopUpEdit(CMenu* source, CWnd* window, std::vector<CString>* texts);
  CNvxMenuPopUpEdit(HINSTANCE module, UINT menuId, CWnd* window, std::vector<CString>* texts);
  CNvxMenuPopUpEdit(HINSTANCE module, const CString& name, CWnd* window, std::vector<CString>* texts);
  ~CNvxMenuPopUpEdit() override;

  void CustomizeMenu() override;

 private:
  std::vector<CString>* m_pTexts = nullptr;
};
