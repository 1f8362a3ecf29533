#pragma once
// CNvxShortcutCtrlBar: one bar of the shortcut control (CNvxShortcutCtrl): a push button
// with a label and the child window it owns (a picture list unless the caller gives
// another). A bar owns its window object, so bars are not copyable: a copy would delete the
// same window twice.
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

class QFont;
class QPainter;
class CNvxPictureListCtrl;

class NVX_API CNvxShortcutCtrlBar : public CObject {
  DECLARE_DYNCREATE(CNvxShortcutCtrlBar)
  friend class CNvxShortcutCtrl;

 public:
  CNvxShortcutCtrlBar();
  ~CNvxShortcutCtrlBar() override;
  CNvxShortcutCtrlBar(const CNvxShortcutCtrlBar&) = delete;
  CNvxShortcutCtrlBar& operator=(const CNvxShortcutCtrlBar&) = delete;

  const CString& GetLabel() const { return m_strLabel; }
  void SetLabel(const CString& label) { m_strLabel = label; }
  // The bar owns the window object from now on (heap-allocated); the old one is destroyed.
  virtual void SetWnd(CWnd* window);
  CWnd* GetWnd() const { return m_pWnd; }
  CNvxPictureListCtrl* GetSafePictureListCtrl() const;
  DWORD GetUserData() const { return m_dwUserData; }
  void SetUserData(DWORD data) { m_dwUserData = data; }
  const QFont* GetFontActive() const { return m_pFontActive; }
  void SetFontActive(const QFont* font) { m_pFontActive = font; }
  const QFont* GetFontInactive() const { return m_pFontInactive; }
  void SetFontInactive(const QFont* font) { m_pFontInactive = font; }
  COLORREF GetColorText() const { return m_crText; }
  void SetColorText(COLORREF color) { m_crText = color; }
  COLORREF GetColorTextDisabled() const { return m_crTextDisabled; }
  void SetColorTextDisabled(COLORREF color) { m_crTextDisabled = color; }
  int GetLabelAlignment() const { return m_nLabelAlignment; }
  void SetLabelAlignment(int alignment) { m_nLabelAlignment = alignment; }
  BOOL IsEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL enabled) { m_bEnabled = enabled ? TRUE : FALSE; }
  BOOL IsActive() const { return m_bActive; }
  BOOL IsPressed() const { return m_bPressed; }
  // The button's context menu (not owned).
  HMENU GetMenu() const { return m_hMenu; }
  void SetMenu(HMENU menu) { m_hMenu = menu; }
  // The menu's handle, or with a submenu index other than -1 that submenu's; null for a null
  // menu or a missing submenu.
  void SetMenu(CMenu* menu, int submenu);
  const CRect& GetButtonRect() const { return m_rcButton; }
  const CRect& GetWindowRect() const { return m_rcWindow; }
  int GetButtonExtent() const { return m_nButtonExtent; }

  virtual void DrawBar(CDC& dc, BOOL rotated);
  virtual void DrawButton(CDC& dc, BOOL pressed);
  virtual void DrawTextA(CDC& dc, BOOL pressed, BOOL rotated);
  // The label's box after DrawTextA placed it (for callers that check the drawing).
  const CRect& GetLastTextBox() const { return m_rcLastText; }
  const CString& GetLastDrawnLabel() const { return m_strLastDrawn; }

 protected:
  BOOL PointOnBar(const CPoint& point) const;
  virtual void ComputeRect(CDC& dc, BOOL showVertical);

 private:
  CString m_strLabel;
  CWnd* m_pWnd = nullptr;
  DWORD m_dwUserData = 0;
  const QFont* m_pFontInactive = nullptr;
  const QFont* m_pFontActive = nullptr;
  HMENU m_hMenu = nullptr;
  COLORREF m_crText;
  COLORREF m_crTextDisabled;
  int m_nLabelAlignment = 1;
  BOOL m_bPressed = FALSE;
  BOOL m_bEnabled = TRUE;
  CRect m_rcWindow;
  CRect m_rcButton;
  int m_nButtonExtent = 0;
  int m_nAreaExtent = 0;
  BOOL m_bActive = FALSE;
  CRect m_rcLastText;
  CString m_strLastDrawn;
};
