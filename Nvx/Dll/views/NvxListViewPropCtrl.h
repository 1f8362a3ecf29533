#pragma once
// The property controls of the list views: one row of a view shown as a two-column list
// ("Property", "Valore") whose rows are the view's columns. CNvxListViewPropCtrl reads a
// plain list view's own list control; CNvxReportViewPropCtrl shows one real item of a
// report view with a chosen list of real columns (deleted ones left out). Clicks never
// select rows; double clicks, context menus and cell tool tips go to hooks, which the
// report control maps to real items and columns and passes on to its view.

#include "Nvx/Dll/NvxListCtrlQuickDraw.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/NvxWndToolTip.h"
#include "Nvx/Dll/views/NvxListViewCustomDraw.h"

#include <memory>
#include <vector>

class CNvxListView;
class CNvxReportView;
class QObject;

class NVX_API CNvxListViewPropCtrl : public CNvxListCtrlQuickDraw {
  DECLARE_DYNCREATE(CNvxListViewPropCtrl)

 public:
  static constexpr UINT kCtrlId = 1002;

  // The one pair of colours a paint gives the whole value column, kept per class.
  struct ColorCache {
    BOOL full = FALSE;
    COLORREF text = 0;
    COLORREF back = 0;
  };

  CNvxListViewPropCtrl();
  ~CNvxListViewPropCtrl() override;
  CNvxListViewPropCtrl(const CNvxListViewPropCtrl&) = delete;
  CNvxListViewPropCtrl& operator=(const CNvxListViewPropCtrl&) = delete;

  // Makes the list (full-row style; its header neither clicks nor sizes) as child id of parent.
  virtual BOOL Create(DWORD style, const RECT& rect, QWidget* parent, UINT id);
  virtual void ShowProperties(CNvxListView* pView, UINT nItem);
  virtual void HideProperties();
  virtual void AutoArrangeColumns();
  virtual void CleanCtrl();
  virtual void OnDblClick(UINT, UINT) {}
  virtual void OnHeaderContextMenu(UINT, CPoint) {}
  virtual void OnHeaderBkContextMenu(CPoint) {}
  virtual void OnItemContextMenu(UINT, UINT, UINT, CPoint) {}
  virtual void OnItemBkContextMenu(CPoint) {}
  // The pointer over the control (client points): the view's cell tool tips while they are on.
  virtual void OnPropCtrlMouseEnter(UINT nFlags, CPoint point);
  virtual void OnPropCtrlMouseMove(UINT nFlags, CPoint point);
  virtual void OnPropCtrlMouseLeave(CPoint point);
  // The tool tip of a value cell (nRow, nSubItem) showing the view's cell (nDataItem, nDataCol).
  virtual void OnShowItemToolTip(UINT nRow, UINT nSubItem, UINT nDataItem, UINT nDataCol);
  virtual void OnShowItemToolTip(CPoint point);
  virtual BOOL EnsureItemVisible(UINT nRow, UINT nCol);
  virtual BOOL EnsureColVisible(UINT nCol);
  // WM_CONTEXTMENU: point in screen coordinates, (-1, -1) from the keyboard.
  void OnContextMenu(CPoint point);
  // NM_CUSTOMDRAW: the value column's colours from the view while its custom colours are on.
  LRESULT OnNtfyCustomDraw(NvxListCustomDraw& draw);
  // A pointer move or leave as the control's window reports it.
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnMouseLeave(CPoint point);
  CNvxWndToolTip& GetToolTip() { return m_toolTip; }
  BOOL IsMouseTracking() const { return m_bMouseTracking; }

  UINT GetItem() const { return m_nItem; }
  void SetDataOrientation(int format) { m_nDataOrientation = format; }
  int GetDataOrientation() const { return m_nDataOrientation; }
  // LVIS_CUT of a property row (the shown row is disabled).
  UINT GetRowState(int row) const;
  int GetColumnCount() const;
  int GetColumnWidth(int column) const;
  UINT GetColMaxWidth(UINT nCol);
  BOOL SetColumnWidth(UINT nCol, int nWidth);

 protected:
  int InsertColumn(int column, const CString& heading, int format, int width);
  void SetRowCut(int row);
  // The colours of a value cell from the view: row (UINT)-1 for the whole value column.
  virtual void OnGetValueColors(UINT nRow, COLORREF& text, COLORREF& back);
  virtual ColorCache& ValueColorCache() const;
  // Shows text at the value cell's left edge, vertically centred; hides it for an empty one.
  void ShowCellToolTip(UINT nRow, UINT nSubItem, BOOL bHas, const CString& text);

  CString m_strColProperty;
  CString m_strColValue;
  int m_nDataOrientation = 0;
  CNvxListView* m_pListView = nullptr;
  UINT m_nItem = static_cast<UINT>(-1);
  BOOL m_bItemDisabled = FALSE;
  BOOL m_bBlockLButton = TRUE;
  BOOL m_bBlockRButton = TRUE;
  BOOL m_bMouseTracking = FALSE;
  CNvxWndToolTip m_toolTip;
  std::vector<UINT> m_vecRowStates;

 private:
  std::unique_ptr<QObject> m_pEvents;
};

class NVX_API CNvxReportViewPropCtrl : public CNvxListViewPropCtrl {
  DECLARE_DYNCREATE(CNvxReportViewPropCtrl)

 public:
  CNvxReportViewPropCtrl() = default;
  ~CNvxReportViewPropCtrl() override = default;

  virtual void ShowRealItemProperties(CNvxReportView* pView, UINT nRealItem, const std::vector<UINT>* pRealCols);
  virtual void SwitchRealItem(UINT nRealItem);
  virtual void RefreshItem();
  virtual void OnRealItemContextMenu(UINT nRow, UINT nSubItem, UINT nRealItem, UINT nRealCol, UINT nFlags, CPoint point);
  void OnItemContextMenu(UINT nRow, UINT nSubItem, UINT nFlags, CPoint point) override;
  void OnItemBkContextMenu(CPoint point) override;
  void OnShowItemToolTip(UINT nRow, UINT nSubItem, UINT nDataItem, UINT nDataCol) override;
  using CNvxListViewPropCtrl::OnShowItemToolTip;
  virtual void OnShowRealItemToolTip(UINT nRow, UINT nSubItem, UINT nRealItem, UINT nRealCol);
  UINT GetRealItem() const { return m_nRealItem; }
  const std::vector<UINT>& RealCols() const { return m_vecRealCols; }

 protected:
  void OnGetValueColors(UINT nRow, COLORREF& text, COLORREF& back) override;
  ColorCache& ValueColorCache() const override;
  CNvxReportView* NvxReportView() const;
  UINT RealDataSourceColToScreenItem(UINT nRealCol) const;
  UINT ScreenItemToRealDataSourceCol(UINT nRow) const;

  UINT m_nRealItem = static_cast<UINT>(-1);
  BOOL m_bRealItemDisabled = FALSE;
  std::vector<UINT> m_vecRealCols;
};
