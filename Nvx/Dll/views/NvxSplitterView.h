#pragma once
// CNvxSplitterView: a nested view filled by one static splitter window (CNvxSplitterViewWnd)
// of up to 16 x 16 panes. Before creation the owner declares the grid, the class of each
// pane with a creation order and the initial sizes (pixels or weights); creation builds the
// panes by order (ties in call order), routes their commands through this view, hands them
// the view document and restores the sizes from the library INI file under a section named
// after the class and ids of the window chain up to the frame; destruction saves them.
//
// A side-bar layout has two panes, one the side bar, and an arrow button in the middle of
// the bar: a click collapses or reopens the side bar, a drag below 3 pixels collapses it.
// Commands not handled by the view go to the panes but the focus pane and the sender;
// a command id already being routed through any splitter view is refused (nested splitters).

#include "Nvx/Dll/views/NvxNestedView.h"
#include "Nvx/Dll/views/NvxSplitterViewWnd.h"

#include <map>
#include <string>
#include <vector>

class CDC;

class NVX_API CNvxSplitterView : public CNvxNestedView {
  DECLARE_DYNCREATE(CNvxSplitterView)

 public:
  struct TOCREATE {
    UINT row = 0;
    UINT col = 0;
    const CRuntimeClass* pClass = nullptr;
    QWidget* pWnd = nullptr;
    long order = 0;
  };

  CNvxSplitterView();
  CNvxSplitterView(BOOL bSidebar, BOOL bVertical, BOOL bSidebarFirst, UINT nButtonLength,
                   const CRuntimeClass* pSplitterWndClass);
  ~CNvxSplitterView() override;

  BOOL Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) override;

  virtual BOOL SetPanes(UINT rows, UINT cols);
  virtual BOOL SetPane(UINT row, UINT col, const CRuntimeClass* pClass, long order);
  virtual BOOL SetIniFileSection(const CRuntimeClass* pClass, const std::string& section);
  virtual BOOL SetInitialRowHeight(UINT row, UINT height, BOOL relative);
  virtual BOOL SetInitialColWidth(UINT col, UINT width, BOOL relative);
  virtual UINT GetRows() const { return m_nRows; }
  virtual UINT GetCols() const { return m_nCols; }
  virtual QWidget* GetPane(UINT row, UINT col) const;
  // Makes the next (or previous) existing pane, rows then columns, wrapping around, the
  // active one.
  virtual void ActivateNext(BOOL bPrevious);
  virtual void SetActivePane(UINT row, UINT col, QWidget* pWnd);
  virtual QWidget* GetActivePane(UINT* pRow, UINT* pCol) { return GetFocusWnd(pRow, pCol); }
  virtual void PreRecalcLayout() {}
  virtual void PostRecalcLayout() {}
  virtual void SidebarviewCollapse();
  virtual void SidebarviewExpand();
  virtual void GetSidebarviewSize(long& current, long& minimum, BOOL bSidebar);
  virtual void SetSidebarviewSize(long current, long minimum, long total, BOOL bSidebar);
  virtual QWidget* GetFocusWnd(UINT* pRow, UINT* pCol);
  virtual void SetFocusWnd(UINT row, UINT col, QWidget* pWnd);
  virtual void SaveSplitterPositions();
  virtual void LoadSplitterPositions();
  virtual void CreateIniFileSection(QWidget* pParent, UINT nID);
  virtual void OnPanesCreated(const std::vector<TOCREATE>& panes) {}
  virtual BOOL OnMouseEnter(UINT nFlags, CPoint point);
  virtual BOOL OnMouseMove(UINT nFlags, CPoint point) { return OnMouseEnter(nFlags, point); }
  virtual BOOL OnMouseLeave();
  virtual BOOL OnButtonMouseMove(UINT nFlags, const CPoint& point);
  virtual void OnDrawSplitter(CDC* pDC, long type, const CRect& rect);
  virtual BOOL OnLButtonDown(UINT nFlags, CPoint point);
  virtual BOOL OnLButtonUp(UINT nFlags, CPoint point);
  virtual BOOL SizingPossibleAtPosition(const CPoint& point);

  static void DrawLeftArrow(CDC* pDC, const CPoint& point);
  static void DrawRightArrow(CDC* pDC, const CPoint& point);
  static void DrawUpArrow(CDC* pDC, const CPoint& point);
  static void DrawDownArrow(CDC* pDC, const CPoint& point);

  BOOL StopWindowUpdate() override;
  void ContinueWindowUpdate(BOOL bErase) override;
  BOOL HandleCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo, CView* pFrom) override;
  // The view's initial update, then that of every pane (rows, then columns) that has not
  // had its own: panes are no views of the document, so the frame's does not reach them.
  void OnInitialUpdate() override;

  CNvxSplitterViewWnd* GetSplitterWnd() const { return m_pSplitterWnd; }
  const std::string& GetIniFileSection() const { return m_strIniSection; }
  BOOL IsSidebarCollapsed() const { return m_bCollapsed; }
  BOOL IsButtonHot() const { return m_bButtonHot; }
  BOOL IsButtonBlocked() const { return m_bButtonBlocked; }
  BOOL IsButtonPressed() const { return m_bButtonPressed; }
  const CRect& GetButtonRect() const { return m_rectButton; }
  const CRect& GetSplitBarRect() const { return m_rectSplitBar; }
  long GetSavedSidebarSize() const { return m_nSavedCur; }
  // The class-wide section of a class, empty when none is registered.
  static std::string StaticIniFileSection(const CRuntimeClass* pClass);

 protected:
  void OnSetViewDocument() override;
  void OnUnsetViewDocument() override;
  int OnMouseActivate(HWND hDesktopWnd, UINT nHitTest, UINT message) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMsgPostSplitterLButtonUp(WPARAM wParam, LPARAM lParam);

 private:
  void Construct(BOOL bSidebar, BOOL bVertical, BOOL bSidebarFirst, UINT nButtonLength,
                 const CRuntimeClass* pSplitterWndClass);
  // The side bar's row (stacked) or column (vertical) for the flag (TRUE: the side bar).
  int SidebarIndex(BOOL bSidebar) const { return (bSidebar != FALSE) == (m_bSidebarFirst != FALSE) ? 0 : 1; }
  long SidebarTotal() const;
  void KeepCollapsed(int newWidth, int newHeight);
  void OnDestroy();
  void InvalidateButton();
  static std::map<const CRuntimeClass*, std::string>& StaticMapIniFileSection();

  std::string m_strIniSection;
  UINT m_nFocusRow = 0xFFFFFFFF;
  UINT m_nFocusCol = 0xFFFFFFFF;
  const CRuntimeClass* m_pSplitterWndClass = nullptr;
  CNvxSplitterViewWnd* m_pSplitterWnd = nullptr;
  UINT m_nRows = 0;
  UINT m_nCols = 0;
  std::vector<NvxSplitterSizePair> m_initialRows;
  std::vector<NvxSplitterSizePair> m_initialCols;
  std::vector<TOCREATE> m_toCreate;
  BOOL m_bButtonHot = FALSE;
  BOOL m_bButtonBlocked = FALSE;
  BOOL m_bButtonPressed = FALSE;
  CRect m_rectButton;
  CRect m_rectSplitBar;
  long m_nSavedCur = 0;
  long m_nSavedMin = 0;
  long m_nDragStartCur = 0;
  long m_nDragStartMin = 0;
  BOOL m_bSidebar = FALSE;
  BOOL m_bVertical = TRUE;
  BOOL m_bSidebarFirst = TRUE;
  BOOL m_bCollapsed = FALSE;
  UINT m_nButtonLength = 60;
  QWidget* m_pCollapsedPane = nullptr;
  BOOL m_bWindowCreated = FALSE;
};
