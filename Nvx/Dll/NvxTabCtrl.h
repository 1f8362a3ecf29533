#pragma once
// CNvxTabCtrl: the library's own tab strip, a plain child window that draws its tabs on
// any of the four edges (text turned on the left and right), with optional 16 x 16 icons,
// a bold active tab, disabled tabs and context menus per tab and for the background. Each
// tab may carry a window; the strip asks its parent before a tab becomes active or is
// removed (WM_NVX_TABCTRL_PRE_SEL, WM_NVX_TABCTRL_PRE_REMOVE: a non-zero answer refuses)
// and tells it after activation (WM_NVX_TABCTRL_SEL). Adding tabs never activates one.

#include "Nvx/Dll/NvxMenuPopUp.h"
#include "Nvx/Dll/NvxQuickDrawSwitch.h"
#include "Nvx/Dll/NvxTabLayout.h"
#include "platform/ui/Font.h"

#include <vector>

class QImage;

class NVX_API CNvxTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CNvxTabCtrl)

 public:
  CNvxTabCtrl();
  // Destroys the tab icons, not the tab windows.
  ~CNvxTabCtrl() override;

  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  virtual BOOL InsertTab(UINT index, const CString& label, CWnd* window = nullptr,
                         const CRuntimeClass* runtimeClass = nullptr, UINT owner1 = 0xFFFFFFFF,
                         UINT owner2 = 0xFFFFFFFF, HINSTANCE menuModule = nullptr, UINT menuResource = 0xFFFFFFFF,
                         int redraw = TRUE);
  virtual UINT AddTab(const CString& label, CWnd* window = nullptr, const CRuntimeClass* runtimeClass = nullptr,
                      UINT owner1 = 0xFFFFFFFF, UINT owner2 = 0xFFFFFFFF, HINSTANCE menuModule = nullptr,
                      UINT menuResource = 0xFFFFFFFF, int redraw = TRUE);
  virtual BOOL SetTabIcon(UINT index, HINSTANCE module, UINT iconResource);
  // Stores the icon; a previous one is neither destroyed nor redrawn.
  virtual BOOL SetTabIcon(UINT index, HICON icon);
  virtual BOOL RemoveTab(UINT index, int redraw = TRUE);
  virtual BOOL MoveTab(UINT from, UINT to, int redraw = TRUE);
  virtual BOOL RenameTab(UINT index, const CString& label, int redraw = TRUE);
  virtual BOOL ActivateTab(UINT index);
  virtual BOOL EnableTab(UINT index, int enable);
  virtual void RecalcLayout();
  virtual void EnableIcons(int enable);
  virtual BOOL GetTabRect(UINT index, CRect& rect) const;
  virtual BOOL IsTabEnabled(UINT index);
  virtual void SetTabBkContextMenu(HINSTANCE module, UINT resource);
  virtual void GetTabBkContextMenu(HINSTANCE& module, UINT& resource);
  virtual void SetContextMenuParent(CWnd* parent) { m_pContextMenuParent = parent; }
  virtual CWnd* GetContextMenuParent() { return m_pContextMenuParent; }
  virtual BOOL QuickDraw() const { return m_QuickDraw.GetQuickDraw(); }
  // A changed flag installs or removes the drawing object when the window exists.
  virtual void QuickDraw(int quickDraw) { m_QuickDraw.SetQuickDraw(*this, quickDraw); }
  static int QuickDrawDefault() { return StaticQuickDraw(); }
  static void QuickDrawDefault(int quickDraw) { StaticQuickDraw() = quickDraw; }

  UINT GetTabCount() const { return static_cast<UINT>(m_tabs.size()); }
  BOOL TabExists(UINT index) const { return index < m_tabs.size(); }
  BOOL TabExists(const CWnd* window) const;
  BOOL FindTab(const CWnd* window, UINT& index) const;
  int GetTab(CWnd* window) const;
  BOOL GetTabInfo(UINT index, CNvxTabCtrlInfo& info) const;
  BOOL SetTabInfo(UINT index, const CNvxTabCtrlInfo& info);
  CWnd* GetWnd(UINT index) const { return TabExists(index) ? m_tabs[index].m_pWnd : nullptr; }
  CWnd* GetActiveWnd() const { return GetWnd(m_nActiveTab); }
  UINT GetActiveTab() const { return m_nActiveTab; }
  BOOL ActiveTabExists() const { return m_bActiveTabExists; }
  int GetHeight() const { return m_metrics.stripHeight; }
  UINT GetLastContextMenuTabIndex() const { return m_nLastContextMenuTab; }
  CFont* GetFontActiveTab() { return &m_fontActive; }
  CFont* GetFontInactiveTab() { return &m_fontInactive; }
  BOOL SetFontActiveTab(CFont* font, int redraw) { return SetFontTab(font, 1, redraw); }
  BOOL SetFontInactiveTab(CFont* font, int redraw) { return SetFontTab(font, 0, redraw); }
  DWORD GetTabStyle() const { return m_dwTabStyle; }
  const CNvxTabMetrics& GetMetrics() const { return m_metrics; }
  const CNvxQuickDraw& GetDrawingObject() const { return m_QuickDraw.Drawing(); }
  // The strip as it paints, into a picture of its size.
  QImage Render();

 protected:
  virtual void OnActivateTab(UINT index) {}
  virtual void OnTabContextMenu(UINT index, CPoint point);
  virtual void OnTabBkContextMenu(CPoint point);
  virtual void Initialize(DWORD style);
  virtual void DestroyGDIObjects();
  virtual UINT TabHitTest(const CPoint& point);
  virtual void InvalidateTab(UINT index);
  virtual CNvxMenuPopUp* BuildTabContextMenu(UINT index);
  virtual CNvxMenuPopUp* BuildTabBkContextMenu();
  BOOL SetFontTab(CFont* font, int which, int redraw);
  static int& StaticQuickDraw();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnContextMenu(CPoint screenPoint);
  void Paint(CDC* dc);
  // Paints into a DC given with WM_PAINT: a painter's, or the picture of a memory DC (the
  // drawing object's).
  void PaintInto(CDC& dc);
  void DrawTab(CDC* dc, UINT index);
  void DrawInterior(CDC* dc, const CNvxTabCtrlInfo& tab);

 private:
  void InitializeFonts();
  void CalcTextPaddingAndHeight();
  LRESULT Notify(UINT message, UINT index);
  // Layout again and repaint the whole strip.
  void Redraw();
  CRect ClientRect() const;

  BOOL m_bIconsEnabled = FALSE;
  std::vector<CNvxTabCtrlInfo> m_tabs;
  UINT m_nActiveTab = 0xFFFFFFFF;
  BOOL m_bActiveTabExists = FALSE;
  DWORD m_dwTabStyle = 0x10;
  HINSTANCE m_hBkMenuModule = nullptr;
  UINT m_nBkMenuResource = 0xFFFFFFFF;
  CWnd* m_pContextMenuParent = nullptr;
  UINT m_nLastContextMenuTab = 0xFFFFFFFF;
  CNvxTabMetrics m_metrics;
  CFont m_fontInactive;
  CFont m_fontActive;
  COLORREF m_colorTextInactive = 0;
  COLORREF m_colorTextActive = 0;
  CNvxQuickDrawSwitch m_QuickDraw;
};
