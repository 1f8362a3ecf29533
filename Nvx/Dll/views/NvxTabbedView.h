#pragma once
// CNvxTabbedView: a nested view with a strip of tabs (CNvxTabbedViewTabCtrl, the library's
// tab control asking this view for its context menus) along one edge and, in the rest, the
// window of the active tab. Tabs are declared before creation (ordered by position, ties
// in declaration order) or inserted later from a class or a ready window; selecting and
// removing a tab can be vetoed by hooks. Tab windows share the view document, a tab with a
// deferred document getting it only when first shown; the last active tab can be kept in
// the library INI file. A tab window sits 2 pixels inside a sunken edge unless it is a
// container view (or a form view with the flag set), which gets a dialog-coloured frame.

#include "Nvx/Dll/NvxTabCtrl.h"
#include "Nvx/Dll/views/NvxNestedView.h"

#include <QPointer>

#include <string>
#include <utility>
#include <vector>

class CNvxTabbedView;

// The tab control of a tabbed view: the view's menus first, its own otherwise.
class NVX_API CNvxTabbedViewTabCtrl : public CNvxTabCtrl {
  DECLARE_DYNAMIC(CNvxTabbedViewTabCtrl)

 public:
  explicit CNvxTabbedViewTabCtrl(CNvxTabbedView* pOwner) : m_pOwner(pOwner) {}

 protected:
  CNvxMenuPopUp* BuildTabContextMenu(UINT index) override;
  CNvxMenuPopUp* BuildTabBkContextMenu() override;

 private:
  CNvxTabbedView* m_pOwner;
};

class NVX_API CNvxTabbedView : public CNvxNestedView {
  DECLARE_DYNAMIC(CNvxTabbedView)

 public:
  struct CTabInfo {
    CTabInfo() = default;
    CTabInfo(const CRuntimeClass* pClass, const CString& title, UINT nIconId, HINSTANCE hIconModule, UINT nValue1,
             UINT nValue2, HINSTANCE hMenuModule, UINT nMenuId, UINT nPosition, BOOL bDeferDocument, UINT nHelpId);
    const CRuntimeClass* m_pClass = nullptr;
    CString m_strTitle;
    UINT m_nIconId = 0xFFFFFFFF;
    HINSTANCE m_hIconModule = nullptr;
    UINT m_nValue1 = 0xFFFFFFFF;
    UINT m_nValue2 = 0xFFFFFFFF;
    HINSTANCE m_hMenuModule = nullptr;
    UINT m_nMenuId = 0xFFFFFFFF;
    UINT m_nPosition = 0xFFFFFFFF;
    BOOL m_bDeferDocument = FALSE;
    UINT m_nHelpId = 0;
  };
  static constexpr UINT kTabCtrlId = 0xEA30;
  static constexpr UINT kFirstTabWindowId = 0xEB00;

  CNvxTabbedView();
  ~CNvxTabbedView() override;

  BOOL Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) override;
  void OnInitialUpdate() override;

  virtual BOOL InsertTab(const CTabInfo& info, void* pContext);
  virtual BOOL InsertTab(UINT position, const CRuntimeClass* pClass, const CString& title, void* pContext,
                         BOOL bDeferDocument, UINT nHelpId);
  virtual BOOL InsertTab(UINT position, QWidget* pWnd, const CString& title, BOOL bDeferDocument, UINT nHelpId);
  virtual UINT AddTab(const CTabInfo& info, void* pContext);
  virtual UINT AddTab(const CRuntimeClass* pClass, const CString& title, void* pContext, BOOL bDeferDocument,
                      UINT nHelpId);
  virtual UINT AddTab(QWidget* pWnd, const CString& title, BOOL bDeferDocument, UINT nHelpId);
  virtual UINT AddTabs(void* pContext);
  virtual BOOL SetTabIcon(UINT tab, HINSTANCE hModule, UINT nIconId);
  virtual BOOL SetTabIcon(UINT tab, HICON hIcon);
  virtual BOOL CreateTabCtrl(UINT nID);
  virtual BOOL DrawClientEdgeForTab(UINT tab, QWidget* pWnd) const;
  virtual void OnTabSelected(UINT tab, QWidget* pWnd, UINT nValue1, UINT nValue2) {}
  virtual BOOL OnTabCancelSelect(UINT tab, QWidget* pWnd, UINT nValue1, UINT nValue2) { return FALSE; }
  virtual BOOL OnTabCancelRemove(UINT tab, QWidget* pWnd, UINT nValue1, UINT nValue2) { return FALSE; }
  virtual CNvxMenuPopUp* BuildTabContextMenu(UINT tab) { return nullptr; }
  virtual CNvxMenuPopUp* BuildTabBkContextMenu() { return nullptr; }
  virtual void InitializeTabWnd(QWidget* pWnd, BOOL bDeferDocument);
  virtual void ActivateWindowOfActiveTab();
  virtual void GetInsideRect(CRect& rect) const;
  virtual void GetClientWindowRect(CRect& rect) const;
  virtual void GetTabCtrlRect(CRect& rect) const;
  virtual QWidget* CreateTabWindow(const CRuntimeClass* pClass, void* pContext, UINT nID);

  CNvxTabbedViewTabCtrl* GetTabControl() const { return m_pTabCtrl; }
  // The window of a tab, null outside the tabs.
  QWidget* GetTabWnd(UINT tab) const;
  void DrawFormViewsWithoutClientEdge(BOOL bWithout) { m_bFormViewsWithoutEdge = bWithout; }
  void EnableIcons(BOOL bEnable) { m_bEnableIcons = bEnable; }
  void LastActiveTabEntry(const std::string& section, const std::string& entry);
  UINT GetLastActiveTab() const;
  void WriteLastActiveTab() const;
  BOOL TabsAreBottom() const { return (m_dwTabStyle & 0x10) != 0; }
  BOOL TabsAreTop() const { return (m_dwTabStyle & 0x20) != 0; }
  BOOL TabsAreLeft() const { return (m_dwTabStyle & 0x40) != 0; }
  BOOL TabsAreRight() const { return (m_dwTabStyle & 0x80) != 0; }
  BOOL TabsAreSmall() const { return (m_dwTabStyle & 0x100) != 0; }
  BOOL TabsAreHorz() const { return (m_dwTabStyle & 0x30) != 0; }
  BOOL TabsAreVert() const { return (m_dwTabStyle & 0xC0) != 0; }
  // Whether the window waits for the document until its tab is shown.
  BOOL IsDocumentPending(const QWidget* pWnd) const;

  BOOL StopWindowUpdate() override;
  void ContinueWindowUpdate(BOOL bErase) override;
  BOOL HandleCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo, CView* pFrom) override;

 protected:
  void OnSetViewDocument() override;
  void OnUnsetViewDocument() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void paintEvent(QPaintEvent* event) override;
  LRESULT OnTabPreSelect(WPARAM wParam);
  LRESULT OnTabSelect(WPARAM wParam);
  LRESULT OnTabPreRemove(WPARAM wParam);

  // Set by derived classes before creation.
  std::vector<CTabInfo> m_declaredTabs;
  UINT m_nInitialTab = 0;
  DWORD m_dwTabStyle = 0x10;

 private:
  // The tab's window wrapped for the tab control, which deletes the wrapper (and with it
  // the window) when the tab is removed.
  CWnd* WrapTabWindow(QWidget* pWnd);
  BOOL FinishTab(UINT tab, QWidget* pWnd, const CTabInfo* pInfo, BOOL bDeferDocument, UINT nHelpId);
  void OnSize();

  std::vector<std::pair<QPointer<QWidget>, BOOL>> m_pendingDocument;
  std::string m_strLastTabSection;
  std::string m_strLastTabEntry;
  BOOL m_bFormViewsWithoutEdge = FALSE;
  CNvxTabbedViewTabCtrl* m_pTabCtrl = nullptr;
  BOOL m_bEnableIcons = FALSE;
  BOOL m_bWindowCreated = FALSE;
};
