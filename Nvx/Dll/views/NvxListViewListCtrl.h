#pragma once
// CNvxListViewListCtrl: the report list inside every CNvxListView. It keeps the list-control
// API the views need (item data, row states, check boxes, next row by direction, item and
// cell rectangles, hit test, pixel scroll, rows per page) over the quick-draw list's Qt
// view, whose own selection is off: selection, focus, cut (disabled) and check state are
// roles of the model, changed only through the owner view's families and painted from
// there. Mouse and keys go through its own logic: clicks, Shift and Ctrl clicks,
// check-box clicks on all selected rows, drag start past "DragMinDist", the slow double
// click (timer 4711 on the process clock), the keyboard table and navigation.

#include "Nvx/Dll/NvxListCtrlQuickDraw.h"
#include "platform/ui/ItemControls.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CImageList;
class CNvxListView;
class CNvxListViewTracker;
class QAbstractItemView;
class QListView;
class QObject;

// One cell asked of the owner view while the list holds owner data (LVN_GETDISPINFO):
// mask says what is wanted (LVIF_TEXT, LVIF_IMAGE, LVIF_STATE), the answer fills the rest.
struct NvxListDispInfo {
  UINT mask = 0;
  int item = -1;
  int subItem = 0;
  CString text;
  int cchTextMax = 260;
  int image = -1;
  UINT state = 0;
};

class NVX_API CNvxListViewListCtrl : public CNvxListCtrlQuickDraw {
  DECLARE_DYNCREATE(CNvxListViewListCtrl)

 public:
  static constexpr UINT kTrackerTimer = 1;
  static constexpr UINT kIdleTimer = 2;
  static constexpr UINT kSlowDblClkTimer = 4711;

  CNvxListViewListCtrl();
  ~CNvxListViewListCtrl() override;
  CNvxListViewListCtrl(const CNvxListViewListCtrl&) = delete;
  CNvxListViewListCtrl& operator=(const CNvxListViewListCtrl&) = delete;

  CNvxListView* GetOwnerView() const { return m_pOwnerView; }
  void SetOwnerView(CNvxListView* view) { m_pOwnerView = view; }

  virtual BOOL EnsureVisible(int row, BOOL partialOK);
  virtual void ClearShiftSelStart();
  virtual void CancelTracker();
  // The rubber band, null before the first background drag.
  CNvxListViewTracker* Tracker() const { return m_pTracker; }

  // The list-control API over the model.
  int InsertColumn(int column, const CString& heading, int format = LVCFMT_LEFT, int width = -1);
  int InsertItem(int row, const CString& text, std::uintptr_t data);
  BOOL DeleteColumn(int column);
  // LVM_SETCOLUMN with LVCF_TEXT, LVCF_FMT or LVCF_ORDER.
  BOOL SetColumnText(int column, const CString& heading);
  BOOL SetColumnFormat(int column, int format);
  BOOL SetColumnOrder(int column, int order);
  BOOL DeleteItem(int row);
  // Deletes the rows given, each run of neighbours at once; the count.
  UINT DeleteRows(const std::vector<UINT>& rows);
  BOOL DeleteAllItems();
  std::uintptr_t GetItemData(int row) const;
  BOOL SetItemData(int row, std::uintptr_t data);
  UINT GetItemState(int row, UINT mask) const;
  BOOL SetItemState(int row, UINT state, UINT mask);
  // SetItemState of many rows (row, state), painted once.
  void SetRowStates(const std::vector<std::pair<int, UINT>>& states, UINT mask);
  BOOL GetCheck(int row) const;
  BOOL SetCheck(int row, BOOL check);
  // LVSIL_SMALL: the pictures of the cells' images (not owned; null: none shown).
  void SetSmallImageList(CImageList* images);
  CImageList* GetSmallImageList() const { return m_pSmallImages; }
  int GetItemImage(int row, int column) const;
  BOOL SetItemImage(int row, int column, int image);
  // LVM_GETNEXTITEM: the next row after row (-1: from the start) with the LVNI_ flags; the
  // directions (LVNI_ABOVE, LVNI_BELOW, LVNI_TOLEFT, LVNI_TORIGHT) look at the item
  // rectangles of the shown view: the nearest row lying that way and overlapping row's line
  // or column.
  int GetNextItem(int row, UINT flags) const;
  // LVM_FINDITEM with LVFI_NEARESTXY: the row (other than start) nearest to point in the
  // direction VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN (its item rectangle lies wholly that way
  // of the point, on the point's line for left and right); any other direction takes the
  // rows whose top-left corner lies right of and below the point. -1 when none.
  int FindNearestItem(int start, POINT point, UINT direction) const;
  // The view that shows the rows: the report (the tree view) or, in the icon, small-icon
  // and list styles, the icon view over the same model, laid over the report's item area
  // so both share the control's client coordinates.
  QAbstractItemView* ShownView() const;
  QListView* IconView() const { return m_pIconView; }
  // LVM_ARRANGE: lays the icons out again (nothing in the report style).
  BOOL Arrange(UINT code);
  // The item area of the shown view (client coordinates, without its scroll bars).
  CRect GetItemAreaRect() const;
  UINT GetSelectedCount() const;
  // LVM_FINDITEM with LVFI_PARAM: the first row after start with that item data, -1 none.
  int FindItemByData(int start, std::uintptr_t data) const;
  // Puts the rows in the given order (order[i] = the old row that becomes row i).
  BOOL ReorderRows(const std::vector<UINT>& order);
  // LVM_SUBITEMHITTEST: row and column under info.pt (client), -1 on the background.
  int SubItemHitTest(LVHITTESTINFO* info) const;
  // LVIR_BOUNDS of column 0 is the whole row; LVIR_ICON the cell's image (or check box).
  BOOL GetSubItemRect(int row, int column, int code, RECT& rect) const;
  int GetColumnCount() const;
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);
  // LVCF_FMT of the column, -1 without one.
  int GetColumnFormat(int column) const;
  // LVCF_ORDER: its display position, -1 without one.
  int GetColumnOrder(int column) const;
  // LVM_SCROLL by pixels.
  BOOL Scroll(int dx, int dy);
  int GetScrollPos(int bar) const;
  int GetCountPerPage() const;
  int GetRowHeight() const;
  // Owner data: the row count alone (rows are empty; their cells come from the owner
  // view), and the state bits the owner view answers (LVM_SETCALLBACKMASK).
  BOOL SetItemCountEx(int count, DWORD flags);
  void SetCallbackMask(UINT mask) { m_nCallbackMask = mask; }
  UINT GetCallbackMask() const { return m_nCallbackMask; }
  BOOL IsOwnerData() const;
  // The cell the owner view answers; false without an owner view or owner data.
  BOOL GetDispInfo(NvxListDispInfo& info) const;

 protected:
  virtual void HandleScrollWithoutSelchange(UINT key);
  virtual void HandleNavigation(UINT key);
  virtual CNvxListViewTracker* OnCreateTracker();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDblClk(UINT flags, CPoint point);
  LRESULT OnLButtonDblClkSlow(WPARAM wParam, LPARAM lParam);
  // WM_NVX_LISTVIEW_NO_SUBITEM_IMAGES (printing asks it): TRUE when the view shows no item
  // images in that column.
  LRESULT OnNoSubitemImages(WPARAM column);
  void OnTimer(WPARAM id);
  void OnKeyDown(UINT key);
  // Ends a running band; a band that never moved clears the selection unless cancelled.
  void EndTracking(BOOL cancelled);
  // WM_HSCROLL / WM_VSCROLL (the SB_ code in the low word of wParam, a thumb position in the
  // high word): scrolls the shown view, then OnScrollBar.
  void OnScroll(BOOL vert, int code, int position);
  // What follows every scroll-bar action, sent or the user's own on a bar (a click on an
  // arrow or the trough, a drag of the thumb, the wheel): a horizontal one invalidates the
  // view's horizontal position; the view's scroll-bar policy again; OnScrolledHorz or
  // OnScrolledVert unless the view suppresses scroll notifications.
  void OnScrollBar(BOOL vert);
  // Shows the view of the style's kind (report: the tree view with its header; icon,
  // small icon, list: the icon view in the matching mode).
  void ApplyViewType();

  CNvxListView* m_pOwnerView = nullptr;
  int m_nDragMinDist = 2;
  POINT m_ptButtonDown{};
  BOOL m_bButtonDown = FALSE;
  BOOL m_bDragStarted = FALSE;
  BOOL m_bTracking = FALSE;
  BOOL m_bSelectionDone = TRUE;
  int m_nButtonDownRow = -1;
  struct SlowClick {
    UINT flags = 0;
    int x = 0;
    int y = 0;
  } m_slowClick;
  BOOL m_bSlowDblClkTimer = FALSE;
  int m_nLastUpRow = -1;
  int m_nLastUpColumn = -1;
  CNvxListViewTracker* m_pTracker = nullptr;
  int m_nShiftSelStart = -1;
  BOOL m_bMouseTracked = FALSE;

 private:
  LVHITTESTINFO HitTestAt(CPoint point) const;
  BOOL OnCheckBox(const LVHITTESTINFO& hit) const;
  void PaintRowState(int row);
  void InstallKeyFilter();
  void CreateIconView();
  void WatchScrollBars(QAbstractItemView* view);
  void PlaceIconView();
  std::unique_ptr<QObject> m_pKeyFilter;
  std::unique_ptr<QObject> m_pIconForward;
  QListView* m_pIconView = nullptr;
  // A user action on a scroll bar that moves it: the notification follows its new value.
  QObject* m_pScrollBarPending = nullptr;
  CImageList* m_pSmallImages = nullptr;
  UINT m_nCallbackMask = 0;
};

// The "DragMinDist" of the "windows" section of WIN.INI in the Windows folder, 2 without one.
NVX_API int NvxDragMinDist();
