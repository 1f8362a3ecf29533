/*
 * Works out which rows a list view deletes, how far a key scrolls it and which rows a rubber band
 * covers, without touching a window. The band functions first normalize the rectangle, then walk
 * the list through INvxListBandGeometry and collect the rows whose bounds overlap it. The list and
 * icon walks go down and, from each row met, to the right, with sets of visited rows to end a walk
 * that turns back on itself. NvxBandSelectionStep takes such a result and compares it with the
 * current selection.
 */
#include "Nvx/Dll/views/NvxListViewRows.h"

#include "platform/ui/ItemControls.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <set>

// The sort has to come first, since std::unique drops only neighbouring repeats: {2, 5, 2, 7}
// becomes {7, 5, 2, 2} and then {7, 5, 2}.
void NvxDeletionOrder(std::vector<UINT>& rows) {
  std::sort(rows.begin(), rows.end(), std::greater<UINT>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

int NvxScrollKeyDistance(UINT key, int rowHeight, int pageHeight) {
  switch (key) {
    case VK_UP: return -rowHeight;
    case VK_DOWN: return rowHeight;
    // With rows of 20 and a page of 100 this is -60, so two rows' height of the old page stays in
    // view.
    case VK_PRIOR: return 2 * rowHeight - pageHeight;
    case VK_NEXT: return pageHeight - 2 * rowHeight;
    // The two limits stand for the ends of the list; adding them to a position could overflow.
    case VK_HOME: return INT_MIN;
    case VK_END: return INT_MAX;
    default: return 0;
  }
}

namespace {

// A band dragged up or to the left has its edges swapped: {50, 80, 10, 20} becomes {10, 20, 50,
// 80}.
RECT normalized(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

// The comparisons are strict, so rectangles that merely touch do not meet and a band of zero width
// or height meets no row.
bool intersects(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Appends a row once; answers whether it was new.
bool takeOnce(std::vector<UINT>& rows, std::set<int>& met, int row) {
  if (!met.insert(row).second) return false;
  rows.push_back(static_cast<UINT>(row));
  return true;
}

}  // namespace

std::vector<UINT> NvxRowsUnderBandReport(const INvxListBandGeometry& list, const RECT& band) {
  const RECT r = normalized(band);
  std::vector<UINT> rows;
  RECT first{};
  if (list.RowCount() <= 0 || !list.RowBounds(0, first) || r.left > first.right) return rows;
  const int start = list.RowAt(POINT{r.left, r.top});
  if (start < 0) return rows;
  for (int row = start; row < list.RowCount(); ++row) {
    RECT bounds{};
    // Rows are taken while their bottom lies within the band; the first one reaching below it ends
    // the walk.
    if (!list.RowBounds(row, bounds) || bounds.bottom > r.bottom) break;
    if (intersects(bounds, r)) rows.push_back(static_cast<UINT>(row));
  }
  return rows;
}

std::vector<UINT> NvxRowsUnderBandList(const INvxListBandGeometry& list, const RECT& band) {
  const RECT r = normalized(band);
  std::vector<UINT> rows;
  std::set<int> met;
  std::set<int> walkedDown;
  // The insert into walkedDown doubles as the loop's stop: a row returned a second time fails it.
  for (int row = list.RowAt(POINT{r.left, r.top}); row >= 0 && walkedDown.insert(row).second;
       row = list.NextRow(row, LVNI_BELOW)) {
    RECT bounds{};
    if (!list.RowBounds(row, bounds) || bounds.top > r.bottom) break;
    if (intersects(bounds, r)) takeOnce(rows, met, row);
    std::set<int> walkedRight{row};
    // Only the first step asks for the right neighbour; later ones use LVNI_ALL, which goes on by
    // index. Walks begun from different rows can therefore reach the same row, and met keeps it
    // from being added twice.
    for (int right = list.NextRow(row, LVNI_TORIGHT); right >= 0 && walkedRight.insert(right).second;
         right = list.NextRow(right, LVNI_ALL)) {
      RECT rb{};
      if (!list.RowBounds(right, rb) || rb.left > r.right) break;
      if (intersects(rb, r)) takeOnce(rows, met, right);
    }
  }
  return rows;
}

std::vector<UINT> NvxRowsUnderBandIcon(const INvxListBandGeometry& list, const RECT& band) {
  const RECT r = normalized(band);
  std::vector<UINT> rows;
  RECT first{};
  if (list.RowCount() <= 0 || !list.RowBounds(0, first)) return rows;
  // The item rectangle is the bounds grown back by the 2 pixels they were shrunk by.
  const int w = first.right - first.left + 4;
  const int h = first.bottom - first.top + 4;
  std::set<int> met;
  std::set<int> walkedDown;
  // The search starts one item size above and left of the band, so an item only partly inside the
  // corner can be found. For items of 40 by 30 and a corner at (100, 100) it starts at (60, 70).
  for (int row = list.NearestRow(-1, POINT{r.left - w, r.top - h}, VK_NEXT); row >= 0 && walkedDown.insert(row).second;) {
    RECT bounds{};
    if (!list.RowBounds(row, bounds) || bounds.top > r.bottom) break;
    if (intersects(bounds, r)) takeOnce(rows, met, row);
    std::set<int> walkedRight{row};
    RECT current = bounds;
    for (int right = list.NearestRow(row, POINT{current.right, current.top}, VK_RIGHT);
         right >= 0 && walkedRight.insert(right).second;
         right = list.NearestRow(right, POINT{current.right, current.top}, VK_RIGHT)) {
      if (!list.RowBounds(right, current) || current.left > r.right) break;
      if (intersects(current, r)) takeOnce(rows, met, right);
    }
    // Going down uses bounds, the position of this row, because current has moved along with the
    // walk to the right.
    row = list.NearestRow(row, POINT{bounds.left, bounds.top}, VK_DOWN);
  }
  return rows;
}

std::vector<UINT> NvxBandSelectionStep(std::vector<UINT>& selected, std::vector<UINT>& under) {
  std::vector<UINT> leaving;
  // Going backwards keeps the indexes still to visit valid after an erase. With selected {1, 2, 3}
  // and under {2, 3, 4}, rows 3 and 2 are struck from under, 1 is returned as leaving, and
  // selected ends as {2, 3, 4} with under {4}.
  for (std::size_t i = selected.size(); i-- > 0;) {
    const auto found = std::find(under.begin(), under.end(), selected[i]);
    if (found != under.end()) {
      under.erase(found);
    } else {
      leaving.push_back(selected[i]);
      selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  selected.insert(selected.end(), under.begin(), under.end());
  return leaving;
}
