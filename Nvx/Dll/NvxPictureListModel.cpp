// CNvxPictureListCtrl: the real and screen lists, sorting, layout and hit testing.
#include "Nvx/Dll/NvxPictureListCtrl.h"
#include "Nvx/Dll/NvxPictureListLayout.h"
#include "Nvx/Dll/NvxWaitCursor.h"

#include <QWidget>

#include <algorithm>

// Fills the list before it is first shown. Once screen items exist the call does nothing and the
// item stays with the caller; AppendRealItem is the way to add then. Items that are taken in are
// deleted by RemoveAllRealItems.
void CNvxPictureListCtrl::AddRealItem(CNvxPictureListCtrlItem* item) {
  if (!item || !m_ScreenList.empty()) return;
  m_RealList.push_back(item);
}

void CNvxPictureListCtrl::DisplayRealItems() {
  if (!m_hWnd || !m_ScreenList.empty()) return;
  SetUnsortedState();
  // The screen list holds indexes into m_RealList, not pointers, so a real index must keep its
  // meaning as long as the screen list refers to it.
  for (UINT real = 0; real < GetRealItemCount(); ++real)
    if (m_RealList[real]->IsVisible()) m_ScreenList.push_back(real);
  RecalcLayout(TRUE);
}

void CNvxPictureListCtrl::AppendRealItem(CNvxPictureListCtrlItem* item) {
  if (!m_hWnd || !item) return;
  // The item goes into the real list first, because GetInsertPos compares by real index and may
  // read the item through it.
  m_RealList.push_back(item);
  const UINT real = GetRealItemCount() - 1;
  if (item->IsVisible()) InsertScreenItem(GetInsertPos(real), real);
  RecalcLayout(TRUE);
}

// Returns TRUE only when the state really changes: hiding a hidden item, showing a shown one or
// touching a deleted one gives FALSE and no new layout.
BOOL CNvxPictureListCtrl::HideRealItem(UINT real, BOOL hide) {
  if (!m_hWnd || real >= GetRealItemCount()) return FALSE;
  CNvxPictureListCtrlItem* item = m_RealList[real];
  if (item->IsDeleted()) return FALSE;
  if (hide) {
    if (item->IsHidden()) return FALSE;
    item->HideItem(TRUE);
    const UINT pos = RealItemToScreen(real);
    if (pos != kNoHit) DeleteScreenItem(pos);
  } else {
    if (!item->IsHidden()) return FALSE;
    item->HideItem(FALSE);
    InsertScreenItem(GetInsertPos(real), real);
  }
  RecalcLayout(TRUE);
  return TRUE;
}

// The item is only marked through DeleteItem and taken off the screen list. It keeps its place in
// m_RealList, so the real indexes of the others don't shift.
BOOL CNvxPictureListCtrl::DeleteRealItem(UINT real) {
  if (!m_hWnd || real >= GetRealItemCount()) return FALSE;
  if (!m_RealList[real]->DeleteItem()) return FALSE;
  const UINT pos = RealItemToScreen(real);
  if (pos != kNoHit) DeleteScreenItem(pos);
  RecalcLayout(TRUE);
  return TRUE;
}

void CNvxPictureListCtrl::CleanupRealItems() {
  RemoveAllRealItems();
  if (QWidget* w = widget()) w->update();
  SetUnsortedState();
}

void CNvxPictureListCtrl::RemoveAllRealItems() {
  m_ScreenList.clear();
  std::vector<CNvxPictureListCtrlItem*> items;
  // The member list is already empty while the items are being deleted, so nothing can reach a
  // half-deleted item through it.
  items.swap(m_RealList);
  for (CNvxPictureListCtrlItem* item : items) delete item;
  // These hold real indexes, which mean nothing once the list is empty.
  m_nPressed = m_nHover = m_nHighlight = m_nLastContextMenuItem = kNoHit;
}

UINT CNvxPictureListCtrl::RealItemToScreen(UINT real) const {
  auto at = std::find(m_ScreenList.begin(), m_ScreenList.end(), real);
  return at == m_ScreenList.end() ? kNoHit : static_cast<UINT>(at - m_ScreenList.begin());
}

CNvxPictureListCtrl::eSortOrder CNvxPictureListCtrl::GetSortState(DWORD* param) const {
  if (param) *param = m_dwSortParam;
  return m_eSortOrder;
}

void CNvxPictureListCtrl::SetUnsortedState() {
  m_eSortOrder = SortUnsorted;
  m_dwSortParam = 0;
}

// Equal items are ordered by real index, so two different items never compare as 0. In descending
// order this also puts the higher index first among equals.
int CNvxPictureListCtrl::CompareScreenOrder(UINT a, UINT b) const {
  int c = m_RealList[a]->OnCompareItem(m_RealList[b], m_dwSortParam);
  if (c == 0) c = a < b ? -1 : a > b ? 1 : 0;
  return c;
}

void CNvxPictureListCtrl::SortList(eSortOrder order, DWORD param) {
  CNvxWaitCursor wait;
  // The order and parameter are stored before sorting because the comparison reads them, and
  // GetInsertPos uses them later to place new items in the same order.
  m_eSortOrder = order;
  m_dwSortParam = param;
  std::stable_sort(m_ScreenList.begin(), m_ScreenList.end(), [this](UINT a, UINT b) {
    if (m_eSortOrder == SortAscending) return CompareScreenOrder(a, b) < 0;
    if (m_eSortOrder == SortDescending) return CompareScreenOrder(a, b) > 0;
    return a < b;
  });
  RecalcLayout(TRUE);
}

// Finds the first screen position whose item must come after this one, or the end. Unsorted, a
// screen list of 0, 2, 5 takes real item 3 at position 2, before 5.
UINT CNvxPictureListCtrl::GetInsertPos(UINT real) const {
  for (UINT pos = 0; pos < GetScreenItemCount(); ++pos) {
    const UINT other = m_ScreenList[pos];
    if (m_eSortOrder == SortAscending || m_eSortOrder == SortDescending) {
      const int c = CompareScreenOrder(real, other);
      if (m_eSortOrder == SortAscending ? c < 0 : c > 0) return pos;
    } else if (other > real) {
      return pos;
    }
  }
  return GetScreenItemCount();
}

void CNvxPictureListCtrl::InsertScreenItem(UINT pos, UINT real) {
  pos = std::min(pos, GetScreenItemCount());
  m_ScreenList.insert(m_ScreenList.begin() + pos, real);
}

void CNvxPictureListCtrl::DeleteScreenItem(UINT pos) {
  if (pos < GetScreenItemCount()) m_ScreenList.erase(m_ScreenList.begin() + pos);
}

// The pointer is kept but the list is not deleted by this class, so its owner must keep it alive
// while the control uses it.
void CNvxPictureListCtrl::AddImageList(CImageList* list) {
  if (list) m_ImageLists.push_back(list);
}

void CNvxPictureListCtrl::SetCurrentImageList(UINT index, BOOL recalc) {
  if (index >= GetImageListCount()) return;
  m_nCurrentImageList = index;
  CImageList* list = m_ImageLists[index];
  const int count = list->GetImageCount();
  m_nImageCount = static_cast<UINT>(std::max(0, count));
  // The old size is cleared first, so an empty list or a failed query leaves 0x0 and not the
  // previous list's size. Picture 0 sets the size for all rows.
  m_ImageSize = CSize();
  IMAGEINFO info;
  if (count > 0 && list->GetImageInfo(0, &info)) {
    const CRect image(info.rcImage);
    m_ImageSize = image.Size();
  }
  if (recalc && m_hWnd) RecalcLayout(TRUE);
}

BOOL CNvxPictureListCtrl::SetBorders(UINT outer, UINT inner) {
  // Accepts 0..50 for the outer and 0..20 for the inner margin; on failure neither is changed.
  if (outer >= 51 || inner >= 21) return FALSE;
  m_nOuterMargin = outer;
  m_nInnerMargin = inner;
  if (m_hWnd) RecalcLayout(TRUE);
  return TRUE;
}

void CNvxPictureListCtrl::GetBorders(UINT& outer, UINT& inner) const {
  outer = m_nOuterMargin;
  inner = m_nInnerMargin;
}

void CNvxPictureListCtrl::SetCentered(BOOL centred, BOOL recalc) {
  // Reduced to TRUE or FALSE first, so that another nonzero value is not taken for a change.
  const BOOL value = centred ? TRUE : FALSE;
  const bool changed = value != m_bCentered;
  m_bCentered = value;
  if (changed && recalc && m_hWnd) RecalcLayout(TRUE);
}

// Measures the captions, places the rows and stores the rectangles in the items. Only items on the
// screen list are updated; others keep their old rectangles, so readers have to check IsVisible
// first.
void CNvxPictureListCtrl::RecalcLayout(BOOL redraw) {
  if (!m_hWnd) return;
  const int H = m_rcClient.Height();
  if (m_ScreenList.empty()) {
    m_nScrollOffset = 0;
    m_nTotalHeight = H;
  } else {
    NvxPictureListMetrics metrics;
    metrics.clientWidth = m_rcClient.Width();
    metrics.clientHeight = H;
    metrics.outer = static_cast<int>(m_nOuterMargin);
    metrics.inner = static_cast<int>(m_nInnerMargin);
    metrics.image = m_ImageSize;
    metrics.lineHeight = m_nLineHeight;
    metrics.centred = m_bCentered;
    CClientDC dc(this);
    dc.SelectFont(m_CaptionFont);
    std::vector<CSize> boxes;
    // The boxes are built in screen order, so boxes[pos], rows[pos] and m_ScreenList[pos] all
    // speak of the same item below.
    for (UINT real : m_ScreenList) boxes.push_back(NvxPictureListCaptionBox(metrics, dc.GetTextExtent(m_RealList[real]->GetCaption())));
    const std::vector<NvxPictureListRow> rows = NvxPictureListRows(metrics, boxes);
    for (std::size_t pos = 0; pos < rows.size(); ++pos) {
      CNvxPictureListCtrlItem* item = m_RealList[m_ScreenList[pos]];
      item->m_TextSize = boxes[pos];
      item->m_rcItem = rows[pos].item;
      item->m_rcImage = rows[pos].image;
      item->m_rcText = rows[pos].text;
    }
    m_nTotalHeight = NvxPictureListTotalHeight(rows, H);
  }
  // Pulls the offset back when the content has shrunk or the window has grown: a total of 500 in a
  // height of 200 turns an offset of 350 into 300.
  if (m_nScrollOffset > m_nTotalHeight - H) m_nScrollOffset = std::max(0, m_nTotalHeight - H);
  RecalcScrollButtons();
  if (redraw) Invalidate(m_rcClient);
}

// The strips lie in content coordinates and so move with the offset. This must run after each
// change of the offset, total height or client rectangle.
void CNvxPictureListCtrl::RecalcScrollButtons() {
  NvxPictureListScrollStrips(m_rcClient, m_nTotalHeight, m_nScrollOffset, m_rcScrollUp, m_rcScrollDown);
}

namespace {

// The right and bottom edges are outside, so a point on the border of two touching rows belongs to
// the lower one only.
bool contains(const CRect& rect, CPoint point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

// Takes a client point and gives the real index, not the screen position, or one of the strip
// codes. The strips are tested first because they lie over the rows.
CNvxPictureListCtrl::eHitTest CNvxPictureListCtrl::HitTest(CPoint point, UINT* index) const {
  if (index) *index = kNoHit;
  point.y += m_nScrollOffset;
  if (!m_rcScrollUp.IsRectEmpty() && contains(m_rcScrollUp, point)) {
    if (index) *index = kHitScrollUp;
    return HitScrollUp;
  }
  if (!m_rcScrollDown.IsRectEmpty() && contains(m_rcScrollDown, point)) {
    if (index) *index = kHitScrollDown;
    return HitScrollDown;
  }
  for (UINT real = 0; real < GetRealItemCount(); ++real) {
    const CNvxPictureListCtrlItem* item = m_RealList[real];
    if (!item->IsVisible() || !contains(item->m_rcItem, point)) continue;
    if (index) *index = real;
    if (contains(item->m_rcImage, point)) return HitImage;
    if (contains(item->m_rcText, point)) return HitCaption;
    return HitItem;
  }
  return HitNowhere;
}

CRect CNvxPictureListCtrl::ClientRectOfContent(const CRect& content) const {
  CRect rect = content;
  rect.OffsetRect(0, -m_nScrollOffset);
  return rect;
}

BOOL CNvxPictureListCtrl::GetRealItemRect(UINT real, CRect& rect) const {
  rect.SetRectEmpty();
  if (real >= GetRealItemCount() || !m_RealList[real]->IsVisible()) return FALSE;
  rect = ClientRectOfContent(m_RealList[real]->m_rcItem);
  return TRUE;
}

BOOL CNvxPictureListCtrl::GetScreenItemRect(UINT screen, CRect& rect) const {
  if (screen >= GetScreenItemCount()) {
    rect.SetRectEmpty();
    return FALSE;
  }
  return GetRealItemRect(m_ScreenList[screen], rect);
}

BOOL CNvxPictureListCtrl::InvalidateRealItem(UINT real) {
  CRect rect;
  if (!GetRealItemRect(real, rect)) return FALSE;
  Invalidate(rect);
  return TRUE;
}

BOOL CNvxPictureListCtrl::InvalidateScreenItem(UINT screen) {
  if (screen >= GetScreenItemCount()) return FALSE;
  return InvalidateRealItem(m_ScreenList[screen]);
}

// Takes any index HitTest can give. An index past the list is ignored, and a row is repainted over
// the full client width because its frame is drawn that wide.
void CNvxPictureListCtrl::InvalidateHighlightButton(UINT hitIndex) {
  if (hitIndex == kNoHit) return;
  if (hitIndex == kHitScrollUp || hitIndex == kHitScrollDown) {
    Invalidate(ClientRectOfContent(hitIndex == kHitScrollUp ? m_rcScrollUp : m_rcScrollDown));
    return;
  }
  if (hitIndex >= GetRealItemCount()) return;
  const CRect item = ClientRectOfContent(m_RealList[hitIndex]->m_rcItem);
  Invalidate(CRect(m_rcClient.left, item.top, m_rcClient.right, item.bottom));
}

// Scrolls as little as possible. In a client of 0..200 a row at 180..260 moves the offset by 60. A
// row at 50..300 is too tall to fit and moves it by 50, not 100, so its top stays in view.
BOOL CNvxPictureListCtrl::EnsureRealItemVisible(UINT real) {
  CRect rect;
  if (!GetRealItemRect(real, rect)) return FALSE;
  int offset = m_nScrollOffset;
  if (rect.top < m_rcClient.top) offset += rect.top - m_rcClient.top;
  else if (rect.bottom > m_rcClient.bottom) offset += std::min(rect.bottom - m_rcClient.bottom, rect.top - m_rcClient.top);
  offset = NvxPictureListClampOffset(offset, m_nTotalHeight, m_rcClient.Height());
  if (offset != m_nScrollOffset) ScrollTo(offset);
  return TRUE;
}

BOOL CNvxPictureListCtrl::EnsureScreenItemVisible(UINT screen) {
  if (screen >= GetScreenItemCount()) return FALSE;
  return EnsureRealItemVisible(m_ScreenList[screen]);
}

// Takes the offset as given, so callers must bring it into range. The strips are recalculated
// before the repaint, or they would be drawn at their old place.
void CNvxPictureListCtrl::ScrollTo(int offset) {
  m_nScrollOffset = offset;
  RecalcScrollButtons();
  Invalidate(m_rcClient);
  UpdateWindowNow();
}

void CNvxPictureListCtrl::OnScrollUpClicked() { ScrollTo(NvxPictureListScrollUp(m_nScrollOffset, m_ImageSize.cy)); }

void CNvxPictureListCtrl::OnScrollDownClicked() {
  ScrollTo(NvxPictureListScrollDown(m_nScrollOffset, m_ImageSize.cy, m_nTotalHeight, m_rcClient.Height()));
}
