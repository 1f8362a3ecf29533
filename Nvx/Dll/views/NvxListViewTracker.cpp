/*
 * Turns a mouse drag into a selection of list rows. Initialize resets the state and measures the
 * item area, Begin fixes the start corner, Track moves the opposite corner and Finish hides the
 * band. Between pointer moves, CheckScrolling scrolls the list and shifts the start corner by the
 * distance the rows moved. Both paths end in DoSelect, which reads the shared band rectangle and
 * passes selection changes to the view, and then in drawing the band. The geometry adapter lets
 * the row walks work without knowing the list control.
 */
#include "Nvx/Dll/views/NvxListViewTracker.h"

#include "Nvx/Dll/views/NvxListView.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ItemViews.h"

#include <QAbstractItemView>
#include <QRubberBand>
#include <QScrollBar>

#include <algorithm>

namespace {

// The band's walks over the list control's item rectangles in the shown view.
class ListGeometry : public INvxListBandGeometry {
 public:
  explicit ListGeometry(const CNvxListViewListCtrl& list) : list_(list) {}
  int RowCount() const override { return list_.GetItemCount(); }
  BOOL RowBounds(int row, RECT& bounds) const override {
    if (!list_.GetSubItemRect(row, 0, LVIR_BOUNDS, bounds)) return FALSE;
    // Each side gives up 2 pixels, so an item spanning 0 to 20 is reported as 2 to 18 and the
    // walks see a gap between neighbours.
    bounds.left += 2, bounds.top += 2, bounds.right -= 2, bounds.bottom -= 2;
    return TRUE;
  }
  int RowAt(POINT point) const override {
    LVHITTESTINFO hit;
    hit.pt = point;
    return list_.SubItemHitTest(&hit);
  }
  int NextRow(int row, UINT flags) const override {
    // Walking all rows is plain counting: -1 leads to row 0, and the last row leads to -1, which
    // ends the walk.
    if (flags == LVNI_ALL) return row + 1 < RowCount() ? row + 1 : -1;
    return list_.GetNextItem(row, flags);
  }
  int NearestRow(int start, POINT point, UINT direction) const override {
    return list_.FindNearestItem(start, point, direction);
  }

 private:
  const CNvxListViewListCtrl& list_;
};

}  // namespace

CNvxListViewTracker::CNvxListViewTracker() = default;

CNvxListViewTracker::~CNvxListViewTracker() {
  delete m_pBand;
  m_pListView = nullptr;
}

// Must run before Begin for each drag, since the item area and list style are read once here and
// used until the next call. With a null view only the state is reset.
void CNvxListViewTracker::Initialize(CNvxListView* pView, BOOL bShift, BOOL bCtrl) {
  m_bStarted = FALSE;
  m_bShift = bShift;
  m_bCtrl = bCtrl;
  m_pListView = pView;
  m_vecSelected.clear();
  m_rectLast = CRect();
  m_bRunning = FALSE;
  if (!pView) return;
  CNvxListViewListCtrl& list = pView->GetListCtrl();
  m_nListStyle = list.GetStyle() & LVS_TYPEMASK;
  // The header lies above the item window, so the whole item area of the shown view holds
  // items (without its scroll bars).
  m_rcClient = list.GetItemAreaRect();
}

void CNvxListViewTracker::Begin(POINT start) {
  // Left and top hold the start corner, right and bottom the moving one. The rectangle stays
  // unnormalised, so an upward or leftward drag has bottom < top or right < left.
  m_rect = CRect(start.x, start.y, start.x, start.y);
  m_ptPointer = start;
  m_bRunning = TRUE;
}

void CNvxListViewTracker::Track(POINT pointer) {
  if (!m_bRunning) return;
  m_ptPointer = pointer;
  // The start corner is taken from the band, not from the original press, because CheckScrolling
  // may have moved it.
  RECT moved{m_rect.left, m_rect.top, pointer.x, pointer.y};
  AdjustRect(&moved);
  m_rect = CRect(moved);
  DrawTrackerRect(m_rect, FALSE);
}

void CNvxListViewTracker::Finish() {
  if (!m_bRunning) return;
  DrawTrackerRect(m_rect, TRUE);
  m_bRunning = FALSE;
}

// Clamps just the moving corner, on the side the drag heads for: with an item area ending at 200,
// a start at 50 and a pointer at 260, bottom becomes 200. The unclamped pointer stays in
// m_ptPointer, which CheckScrolling needs to see that it lies outside.
void CNvxListViewTracker::AdjustRect(RECT* rect) {
  if (rect->bottom < rect->top && rect->bottom <= m_rcClient.top) rect->bottom = m_rcClient.top;
  if (rect->bottom >= rect->top && rect->bottom >= m_rcClient.bottom) rect->bottom = m_rcClient.bottom;
  if (rect->right < rect->left && rect->right <= m_rcClient.left) rect->right = m_rcClient.left;
  if (rect->right >= rect->left && rect->right >= m_rcClient.right) rect->right = m_rcClient.right;
  // The flag makes the clearing happen once per drag; later moves must not wipe what the band has
  // selected.
  if (!m_bStarted) {
    m_bStarted = TRUE;
    if (!m_bShift && !m_bCtrl && m_pListView) m_pListView->SelectAllItems(FALSE, TRUE, FALSE);
  }
}

void CNvxListViewTracker::DrawTrackerRect(const RECT& rect, BOOL finalErase) {
  ClearRubberBand();
  if (finalErase) return;
  // DoSelect reads m_rect rather than the parameter, so the caller has to store the new band there
  // first.
  DoSelect();
  DrawRubberBand(CRect(rect));
}

// Takes the rectangle by value: normalising m_rect itself would lose which corner is the start.
void CNvxListViewTracker::DrawRubberBand(CRect rect) {
  rect.NormalizeRect();
  m_rectLast = rect;
  QAbstractItemView* shown = m_pListView ? m_pListView->GetListCtrl().ShownView() : nullptr;
  if (!shown) return;
  QWidget* items = shown->viewport();
  if (!m_pBand) m_pBand = new QRubberBand(QRubberBand::Rectangle, items);
  // The control may have switched to another item view since the band was made. Qt hides a widget
  // whose parent changes, so show() has to follow.
  if (m_pBand->parentWidget() != items) m_pBand->setParent(items);
  m_pBand->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  m_pBand->show();
}

void CNvxListViewTracker::ClearRubberBand() {
  if (m_pBand) m_pBand->hide();
  m_rectLast = CRect();
}

void CNvxListViewTracker::DoSelect() {
  if (!m_pListView || m_pListView->GetItemCount() == 0) return;
  std::vector<UINT> under;
  switch (m_nListStyle) {
    case LVS_REPORT: GetItemsToSelectReportStyle(under); break;
    case LVS_LIST: GetItemsToSelectListStyle(under); break;
    case LVS_ICON: GetItemsToSelectIconStyle(under); break;
    default: GetItemsToSelectSmalliconStyle(under); break;
  }
  // If the band covered rows 2, 3, 4 and now covers 3, 4, 5, row 2 leaves and is deselected. Rows
  // the band never touched are not in either list, which keeps a selection extended with Ctrl or
  // Shift.
  const std::vector<UINT> leaving = NvxBandSelectionStep(m_vecSelected, under);
  for (UINT row : leaving) m_pListView->SelectItem(row, FALSE, TRUE, FALSE);
  // The view refuses disabled rows: they stay unselected inside the band.
  for (UINT row : under) m_pListView->SelectItem(row, TRUE, TRUE, FALSE);
  if (QAbstractItemView* shown = m_pListView->GetListCtrl().ShownView()) shown->viewport()->update();
}

void CNvxListViewTracker::GetItemsToSelectReportStyle(std::vector<UINT>& rows) {
  rows = NvxRowsUnderBandReport(ListGeometry(m_pListView->GetListCtrl()), m_rect);
}
void CNvxListViewTracker::GetItemsToSelectListStyle(std::vector<UINT>& rows) {
  rows = NvxRowsUnderBandList(ListGeometry(m_pListView->GetListCtrl()), m_rect);
}
void CNvxListViewTracker::GetItemsToSelectIconStyle(std::vector<UINT>& rows) { GetItemsToSelectSmalliconStyle(rows); }
void CNvxListViewTracker::GetItemsToSelectSmalliconStyle(std::vector<UINT>& rows) {
  rows = NvxRowsUnderBandIcon(ListGeometry(m_pListView->GetListCtrl()), m_rect);
}

void CNvxListViewTracker::CheckScrolling() {
  if (!m_pListView || !m_bRunning) return;
  CNvxListViewListCtrl& list = m_pListView->GetListCtrl();
  RECT before{};
  // Row 0 serves as the yardstick: its position before and after the scroll tells how far the rows
  // moved. An empty list has no such row and nothing to scroll.
  if (!list.GetSubItemRect(0, 0, LVIR_BOUNDS, before)) return;
  QAbstractItemView* items = list.ShownView();
  if (!items) return;
  const QScrollBar* horz = items->horizontalScrollBar();
  const QScrollBar* vert = items->verticalScrollBar();
  const POINT p = m_ptPointer;
  constexpr int kNoScroll = -1;
  int horzCode = kNoScroll, vertCode = kNoScroll;
  // A direction counts only while its scroll bar has room left, so ticks at the end of the range
  // do nothing.
  if (p.x < m_rcClient.left && horz->value() > horz->minimum()) horzCode = SB_LINELEFT;
  if (p.x > m_rcClient.right && horz->value() < horz->maximum()) horzCode = SB_LINERIGHT;
  if (p.y < m_rcClient.top && vert->value() > vert->minimum()) vertCode = SB_LINEUP;
  if (p.y > m_rcClient.bottom && vert->value() < vert->maximum()) vertCode = SB_LINEDOWN;
  if (horzCode == kNoScroll && vertCode == kNoScroll) return;
  ClearRubberBand();
  // One line each way that applies, as the scroll bars' arrows would (the list tells the
  // view it scrolled).
  if (horzCode != kNoScroll) list.SendMessage(WM_HSCROLL, static_cast<WPARAM>(horzCode), 0);
  if (vertCode != kNoScroll) list.SendMessage(WM_VSCROLL, static_cast<WPARAM>(vertCode), 0);
  RECT after{};
  list.GetSubItemRect(0, 0, LVIR_BOUNDS, after);
  // Scrolling down by a 20-pixel line moves row 0 from 0 to -20, so a start corner at 50 becomes
  // 30 and stays on its row. The moving corner is left at the pointer, which makes the band grow.
  m_rect.left -= before.left - after.left;
  m_rect.top -= before.top - after.top;
  DoSelect();
  DrawRubberBand(m_rect);
}
