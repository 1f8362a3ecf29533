#pragma once
// CNvxShortcutCtrl: bars stacked top to bottom (labels level) or side by side (labels
// rotated to run upward); the active bar's window fills what the buttons leave free,
// the other bars' windows are hidden. A click on another bar's button activates it, with
// button feedback only when the press is released on the same button.
#include "Nvx/Dll/NvxShortcutCtrlBar.h"

#include <QFont>
#include <memory>
#include <vector>

class CFormView;

namespace platform::ui {
class Dialog;
}

class NVX_API CNvxShortcutCtrl : public CWnd {
  DECLARE_DYNCREATE(CNvxShortcutCtrl)

 public:
  static constexpr UINT kNone = static_cast<UINT>(-1);
  static CString s_strClassName;

  CNvxShortcutCtrl();
  ~CNvxShortcutCtrl() override;
  CNvxShortcutCtrl(const CNvxShortcutCtrl&) = delete;
  CNvxShortcutCtrl& operator=(const CNvxShortcutCtrl&) = delete;

  // Replaces the dialog's (form view's) item with that id and posts
  // WM_NVX_VIEW_DLGITEM_EXCHANGED to it.
  virtual BOOL ExchangeDlgItem(CFormView* form, UINT id, DWORD style);
  virtual BOOL ExchangeDlgItem(platform::ui::Dialog* dialog, UINT id, DWORD style);
  virtual BOOL Create(CWnd* parent, UINT id, const CRect& rect, DWORD style);
  // window: a live window object made on the heap; the control owns it from now on.
  virtual CNvxShortcutCtrlBar* AddBar(const CString& label, BOOL redraw, BOOL setFocus, CWnd* window);
  // Makes a picture list (the window class) for the bar.
  virtual CNvxShortcutCtrlBar* AddBar(const CString& label, BOOL redraw, BOOL setFocus);
  // An index beyond the bar count appends.
  virtual CNvxShortcutCtrlBar* InsertBar(const CString& label, BOOL redraw, UINT index, BOOL setFocus, CWnd* window);
  virtual CNvxShortcutCtrlBar* InsertBar(const CString& label, BOOL redraw, UINT index, BOOL setFocus);
  virtual void RemoveBar(UINT index, BOOL setFocus);
  virtual void RenameBar(UINT index, const CString& label);
  // kNone deactivates; any other index beyond the bars is ignored.
  virtual void ActivateBar(UINT index, BOOL setFocus);
  virtual void EnableBar(UINT index, BOOL enable);
  virtual BOOL RecalcLayout();

  void SetBarFonts(const QFont* inactive, const QFont* active, UINT index);
  void SetShowVertical(BOOL showVertical);
  BOOL GetShowVertical() const { return m_bShowVertical; }
  void SetButtonFeedback(BOOL feedback) { m_bButtonFeedback = feedback ? TRUE : FALSE; }
  BOOL GetButtonFeedback() const { return m_bButtonFeedback; }
  COLORREF SetBkColor(COLORREF color);

  UINT GetBarCount() const { return static_cast<UINT>(m_Bars.size()); }
  CNvxShortcutCtrlBar* GetBar(UINT index) const { return index < GetBarCount() ? m_Bars[index] : nullptr; }
  CNvxShortcutCtrlBar* GetActiveBar() const { return GetBar(m_nActiveBar); }
  UINT GetActiveBarIndex() const { return m_nActiveBar; }
  CWnd* GetBarWnd(UINT index) const { return index < GetBarCount() ? m_Bars[index]->GetWnd() : nullptr; }
  CWnd* GetActiveBarWnd() const { return GetBarWnd(m_nActiveBar); }
  UINT BarHitTest(const CPoint& point) const;
  const QFont& GetInactiveFont() const { return m_FontInactive; }
  const QFont& GetActiveFont() const { return m_FontActive; }

 protected:
  virtual BOOL OnChangeBar(UINT index);
  virtual BOOL OnRemoveBar(UINT index);
  virtual BOOL OnEnableBar(UINT index, BOOL enable);
  virtual void OnBarCreated(CNvxShortcutCtrlBar* bar);
  virtual void ConstructGDIObjects();
  virtual void DestructGDIObjects();
  virtual void InvalidateBar(CNvxShortcutCtrlBar* bar);
  virtual void InvalidateBar(UINT index);
  virtual void DoPaint(CDC& dc);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The control made in a placeholder's place (tabStop: the placeholder had a tab stop).
  CWnd* CreateInPlace(CWnd* parent, UINT id, const CRect& rect, bool tabStop, DWORD style);
  CWnd* MakeBarWindow();
  void MeasureBar(CNvxShortcutCtrlBar* bar);
  void InvalidateAll();
  void OnLButtonDown(CPoint point);
  void OnLButtonUp(CPoint point);
  void OnContextMenu(CPoint screenPoint);

  BOOL m_bShowVertical = TRUE;
  BOOL m_bButtonFeedback = TRUE;
  std::vector<CNvxShortcutCtrlBar*> m_Bars;
  COLORREF m_crBackground = RGB(255, 255, 255);
  UINT m_nActiveBar = kNone;
  UINT m_nPressedBar = kNone;
  QFont m_FontInactive;
  QFont m_FontActive;
  bool m_bFonts = false;
  bool m_bCaptured = false;
  const CRuntimeClass* m_pBarClass;
  const CRuntimeClass* m_pWindowClass;
};
