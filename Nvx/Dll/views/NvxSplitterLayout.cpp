/*
 * Computes pane ids, sizes and arrow geometry for a splitter from plain numbers and holds no
 * state. Stored size pairs first become ideal sizes, and NvxSplitterLayoutAxis fits ideals into
 * the real extent. The list functions carry sizes to text and back. Weighted sizes are multiplied
 * in 64 bits and clamped to the int range, so large stored values do not overflow.
 */
#include "Nvx/Dll/views/NvxSplitterLayout.h"

#include "platform/text/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

// Row 1, column 2 gives 0xE901 + 18 = 0xE913, and the reverse function splits 18 into 1 and 2
// again. A column of 16 or more would run into the next row.
UINT NvxSplitterIdFromRowCol(UINT row, UINT col) { return NVX_SPLITTER_FIRST_PANE_ID + 16 * row + col; }

BOOL NvxSplitterRowColFromId(UINT id, int& row, int& col) {
  if (id < NVX_SPLITTER_FIRST_PANE_ID || id > 0xE9FF) {
    row = col = -1;
    return FALSE;
  }
  row = static_cast<int>((id - NVX_SPLITTER_FIRST_PANE_ID) / 16);
  col = static_cast<int>((id - NVX_SPLITTER_FIRST_PANE_ID) % 16);
  return TRUE;
}

void NvxSplitterStoreSize(std::vector<NvxSplitterSizePair>& pairs, UINT index, int value) {
  for (auto& pair : pairs) {
    if (pair.first == index) {
      pair.second = value;
      return;
    }
  }
  pairs.emplace_back(index, value);
}

namespace {

// Widened before the sign changes, because -INT_MIN does not fit an int.
std::int64_t magnitude(int value) { return value < 0 ? -static_cast<std::int64_t>(value) : value; }

int clampToSize(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT32_MAX)); }

struct SizeRule {
  std::int64_t sum = 0;
  bool relative = false;
};

// Decides for the whole axis whether the values are pixels or weights. One negative value, more
// than two pairs, or a first value above the available space makes them all weights. An index past
// the last cell adds nothing to the sum but still counts in that choice.
SizeRule sizeRule(const std::vector<NvxSplitterSizePair>& pairs, std::size_t count, int available) {
  SizeRule rule;
  for (const auto& [index, value] : pairs) {
    if (index < count) rule.sum += magnitude(value);
    if (value < 0) rule.relative = true;
  }
  if (pairs.size() > 2 || (!pairs.empty() && pairs.front().second > available)) rule.relative = true;
  return rule;
}

}  // namespace

std::vector<int> NvxSplitterInitialRowHeights(const std::vector<NvxSplitterSizePair>& pairs, std::vector<int> ideals,
                                              int cy, int gap, int border) {
  SizeRule rule = sizeRule(pairs, ideals.size(), cy);
  // The gaps count as weight, so the rows come out short of cy: weights 30 and 63 with a gap of 7
  // sum to 100, and a cy of 200 gives 60 and 126.
  if (rule.relative && !pairs.empty()) rule.sum += static_cast<std::int64_t>(pairs.size() - 1) * gap;
  for (std::size_t row = 0; row < ideals.size(); ++row) {
    // A sum of 0, as with no pairs, cannot be divided by. The rows then share cy evenly and the
    // ideals passed in are replaced: 100 over 3 rows gives 33 each.
    if (rule.sum == 0) {
      ideals[row] = cy / static_cast<int>(ideals.size());
      continue;
    }
    for (const auto& [index, value] : pairs) {
      if (index != row) continue;
      ideals[row] = rule.relative ? clampToSize(magnitude(value) * cy / rule.sum)
                                  : clampToSize(magnitude(value) - 2 * static_cast<std::int64_t>(border));
    }
  }
  return ideals;
}

std::vector<int> NvxSplitterInitialColWidths(const std::vector<NvxSplitterSizePair>& pairs, std::vector<int> ideals,
                                             int cx, int gap) {
  const SizeRule rule = sizeRule(pairs, ideals.size(), cx);
  const std::int64_t gaps = pairs.empty() ? 0 : static_cast<std::int64_t>(pairs.size() - 1) * gap;
  // Narrower than the gaps between the columns: nothing is left to share.
  const std::int64_t room = std::max<std::int64_t>(0, cx - gaps);
  for (std::size_t col = 0; col < ideals.size(); ++col) {
    if (rule.sum == 0) {
      ideals[col] = cx / static_cast<int>(ideals.size());
      continue;
    }
    for (const auto& [index, value] : pairs) {
      if (index != col) continue;
      // Here the gaps come off before sharing: weights 1 and 3 in a cx of 407 with one gap of 7
      // share 400 as 100 and 300.
      ideals[col] = rule.relative ? clampToSize(magnitude(value) * room / rule.sum) : clampToSize(value);
    }
  }
  return ideals;
}

// Goes through the cells once, with left holding the pixels not yet given out. With a total of
// 300, a gap of 7 and minimums of 20, ideals of 280 and 50 give the first cell 280 and leave 13
// for the last. That is below its minimum, so the first ends at 280 + 13 + 7 = 300.
void NvxSplitterLayoutAxis(std::vector<NvxSplitterCell>& cells, int total, int gap) {
  int left = std::max(total, 0);
  bool barBefore = false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    NvxSplitterCell& cell = cells[i];
    if (cell.ideal < cell.minimum || cell.ideal < 0) cell.ideal = 0;
    bool barAfter = false;
    if (i + 1 == cells.size()) {
      cell.current = left;
    } else {
      cell.current = std::min(cell.ideal, left);
      left -= cell.current;
      if (left < gap) {
        // The bar behind this cell does not fit: the cell takes the rest.
        cell.current += left;
        left = 0;
      } else {
        left -= gap;
        barAfter = true;
      }
    }
    if (i > 0 && cell.current < cell.minimum) {
      // Too small to show: its room and the bar before it go to the previous cell.
      cells[i - 1].current += cell.current + (barBefore ? gap : 0);
      cell.current = 0;
    }
    // Kept for the next cell, which may hand back the gap only if a bar was really laid out before
    // it.
    barBefore = barAfter;
  }
}

std::vector<int> NvxSplitterParseSizes(const std::string& text, UINT count) {
  std::vector<int> sizes(count, 100);
  std::size_t at = 0;
  for (UINT cell = 0; cell < count; ++cell) {
    const std::size_t end = text.find(';', at);
    // An item counts only with its semicolon: "80;60" read for two cells gives 80 and 100.
    if (end == std::string::npos) break;
    const auto value = platform::text::parseInt(std::string_view(text).substr(at, end - at));
    // A bad item keeps its 100 and the scan still moves past it, so "80;x;60;" gives 80, 100 and
    // 60.
    if (value && *value >= 0 && *value <= INT32_MAX) sizes[cell] = static_cast<int>(*value);
    at = end + 1;
  }
  return sizes;
}

std::string NvxSplitterFormatSizes(const std::vector<int>& sizes) {
  std::string text;
  for (int size : sizes) text += std::to_string(size) + ";";
  return text;
}

std::string NvxSplitterSectionPart(const char* className, UINT id) {
  return std::string(className ? className : "") + std::to_string(id) + "_";
}

std::vector<std::size_t> NvxSplitterCreationOrder(const std::vector<long>& orders) {
  std::vector<std::size_t> sequence(orders.size());
  std::iota(sequence.begin(), sequence.end(), std::size_t{0});
  std::stable_sort(sequence.begin(), sequence.end(),
                   [&orders](std::size_t a, std::size_t b) { return orders[a] < orders[b]; });
  return sequence;
}

long NvxSidebarOtherSize(long total, long current) { return std::max(0L, total - current - 2); }

// With a total of 300, a saved 289 leaves 11 and stands, while 295 leaves 5 and becomes 290.
long NvxSidebarReopenSize(long total, long saved) { return total - saved < 11 ? total - 10 : saved; }

CRect NvxSidebarButtonRect(const CRect& bar, BOOL vertical, UINT length, BOOL& fullSize) {
  const int centreX = bar.left + (bar.right - bar.left) / 2;
  const int centreY = bar.top + (bar.bottom - bar.top) / 2;
  // Halving down here and up in the next line keeps an odd length whole: 61 splits into 30 and 31.
  const int half = static_cast<int>(length / 2);
  const int rest = static_cast<int>((length + 1) / 2);
  fullSize = vertical ? bar.Height() >= static_cast<int>(length) : bar.Width() >= static_cast<int>(length);
  if (!fullSize) return bar;
  if (vertical) return {centreX - 3, centreY - half, centreX + 4, centreY + rest};
  return {centreX - half, centreY - 3, centreX + rest, centreY + 4};
}

NvxArrow NvxSidebarArrowDirection(BOOL vertical, BOOL sidebarFirst, BOOL collapsed) {
  // Collapsing turns the arrow round. With a vertical bar and the side bar first, an open side bar
  // gives Left, the way it will close, and a collapsed one gives Right.
  const bool differ = (sidebarFirst != FALSE) != (collapsed != FALSE);
  if (vertical) return differ ? NvxArrow::Left : NvxArrow::Right;
  return differ ? NvxArrow::Up : NvxArrow::Down;
}

std::vector<CPoint> NvxSidebarArrowPoints(const CRect& bar, const CRect& button, BOOL vertical, BOOL fullSize) {
  const CPoint centre(bar.left + (bar.right - bar.left) / 2, bar.top + (bar.bottom - bar.top) / 2);
  if (!fullSize) return {centre};
  if (vertical) return {CPoint(centre.x, button.top + 6), CPoint(centre.x, button.bottom - 6)};
  return {CPoint(button.left + 6, centre.y), CPoint(button.right - 6, centre.y)};
}

std::vector<NvxStroke> NvxSidebarArrowStrokes(NvxArrow direction, const CPoint& at) {
  const int x = at.x;
  const int y = at.y;
  // The cross supplies the tip and the third stroke the five-pixel base on the side away from it;
  // for Left the base stands at x + 1.
  std::vector<NvxStroke> strokes{{CPoint(x - 1, y), CPoint(x + 1, y)}, {CPoint(x, y - 1), CPoint(x, y + 1)}};
  switch (direction) {
    case NvxArrow::Left: strokes.push_back({CPoint(x + 1, y - 2), CPoint(x + 1, y + 2)}); break;
    case NvxArrow::Right: strokes.push_back({CPoint(x - 1, y - 2), CPoint(x - 1, y + 2)}); break;
    case NvxArrow::Up: strokes.push_back({CPoint(x - 2, y + 1), CPoint(x + 2, y + 1)}); break;
    case NvxArrow::Down: strokes.push_back({CPoint(x - 2, y - 1), CPoint(x + 2, y - 1)}); break;
  }
  return strokes;
}
