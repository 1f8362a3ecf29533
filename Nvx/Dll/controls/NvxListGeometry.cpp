/*
 * Turns measured numbers into heights, rectangles and scroll or tab positions, keeping no state
 * between calls. The in-place rectangle functions change the caller's cell as well as returning a
 * rectangle, so the cell must not be reused as if it were still the original. Both list box
 * versions shift up from the screen's bottom last, once the height is final. Item counts are
 * clamped to 0 to 10, so a negative count acts like an empty list.
 */
#include "Nvx/Dll/controls/NvxListGeometry.h"

#include "Nvx/Dll/NvxCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kMaxListRows = 10;
// These equal the Windows codes SB_LINELEFT to SB_THUMBTRACK. Code 4, SB_THUMBPOSITION, has no
// case below and so keeps the position.
constexpr int kSbLineLeft = 0;
constexpr int kSbLineRight = 1;
constexpr int kSbPageLeft = 2;
constexpr int kSbPageRight = 3;
constexpr int kSbThumbTrack = 5;

// Moves rc up so that it ends at screenBottom at the latest.
void keepAboveScreenBottom(CRect& rc, long screenBottom) {
  // The height is kept: a bottom of 1100 on a screen of 1080 moves the box up by 20. A box taller
  // than the screen gets a negative top.
  if (rc.bottom > screenBottom) rc.OffsetRect(0, static_cast<int>(screenBottom - rc.bottom));
}

void widenTo(CRect& rc, long width) {
  if (rc.Width() < width) rc.right = rc.left + static_cast<int>(width);
}

// a × b / c rounded to the nearest integer, as MulDiv does; 0 for c = 0.
int mulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  // The product is formed as a double, so it cannot overflow an int. 10 × 4 / 7 is 5.71 and gives
  // 6.
  return static_cast<int>(NvxRoundToLong(static_cast<double>(a) * b / c));
}

}  // namespace

int NvxComboItemHeight(long fontHeight, double factor) {
  // LOGFONT heights are often negative, hence the absolute value: -13 × 1.35 is 17.55 and gives
  // 18.
  return static_cast<int>(NvxRoundToLong(std::labs(fontHeight) * factor));
}

int NvxListBoxItemHeight(long fontHeight) { return static_cast<int>(std::labs(fontHeight)) + 6; }

// Example with top 100, rowHeight 20, moveUp 3, boxHeight 26 and 4 items: the cell runs from 97 to
// 123, then to 130 with the rounded third of a row. The returned rectangle ends at 230, five rows
// lower, while rcItem keeps the closed size.
CRect NvxInlineComboRect(CRect& rcItem, long rowHeight, long moveUp, long boxHeight, int items) {
  rcItem.OffsetRect(0, static_cast<int>(-moveUp));
  rcItem.bottom = rcItem.top + static_cast<int>(boxHeight);
  widenTo(rcItem, 5 * rowHeight);
  rcItem.bottom += static_cast<int>(NvxRoundToLong(rowHeight / 3.0));
  CRect combo = rcItem;
  combo.bottom += (std::clamp(items, 0, kMaxListRows) + 1) * static_cast<int>(rowHeight);
  return combo;
}

CRect NvxInlineListBoxRect(CRect& rcCell, long lineHeight, long moveUp, long widestText, int items,
                           long screenBottom) {
  widenTo(rcCell, widestText);
  rcCell.OffsetRect(0, static_cast<int>(-moveUp));
  const int rows = std::clamp(items, 0, kMaxListRows);
  // With lineHeight 19, four items give 64 pixels and a single one 17; no items give height 0.
  rcCell.bottom = rcCell.top + rows * static_cast<int>(lineHeight - 3) + (rows == 1 ? 1 : 0);
  widenTo(rcCell, 5 * lineHeight);
  keepAboveScreenBottom(rcCell, screenBottom);
  return rcCell;
}

CRect NvxInlineOwnerDrawListBoxRect(CRect& rcCell, long lineHeight, long moveUp, long itemHeight, int items,
                                    long screenBottom) {
  rcCell.OffsetRect(0, static_cast<int>(-moveUp));
  // Twelve items of 19 pixels count as ten: 190 + 2 = 192.
  rcCell.bottom = rcCell.top + static_cast<int>(itemHeight) * std::clamp(items, 0, kMaxListRows) + 2;
  widenTo(rcCell, 5 * lineHeight);
  keepAboveScreenBottom(rcCell, screenBottom);
  return rcCell;
}

NvxListScrollBars NvxComboListScrollBars(int totalWidth, int totalHeight, int width, int height, int scrollBar) {
  NvxListScrollBars bars;
  // Each bar takes room from the other direction, so one can force the other. Rows of 110 × 90 in
  // a 100 × 100 inside with 16-pixel bars fit in height, but the horizontal bar leaves only 84, so
  // both are shown.
  bars.vertical = totalHeight > height || (totalWidth > width && totalHeight > height - scrollBar);
  bars.horizontal = totalWidth > width || (bars.vertical && totalWidth > width - scrollBar);
  return bars;
}

int NvxComboListHeight(const std::vector<int>& itemHeights, bool variableHeight, int droppedHeight, int border,
                       int hScrollHeight, bool hScrollShown) {
  const int frame = 2 * border + (hScrollShown ? hScrollHeight : 0);
  int total = 0;
  for (int height : itemHeights) total += height;
  if (total + frame <= droppedHeight) return total + frame;
  // Example with ten rows of 20, border 1, no bar and 150 pixels: 148 are available, seven rows
  // fit, and the height is 142.
  const int available = droppedHeight - frame;
  int rows = 0;
  if (variableHeight) {
    for (int height : itemHeights) {
      // Stops at the first row that does not fit, even if a later, lower one would.
      if (rows + height > available) break;
      rows += height;
    }
  } else if (!itemHeights.empty() && itemHeights.front() > 0 && available > 0) {
    rows = available / itemHeights.front() * itemHeights.front();
  }
  return rows + frame;
}

int NvxComboListScrollPos(int pos, int code, int thumb, int lineStep, int page) {
  switch (code) {
    case kSbLineLeft: return pos - lineStep;
    case kSbLineRight: return pos + lineStep;
    // Multiplied before dividing, so page 100 moves by 66. The result is not limited to the scroll
    // range here.
    case kSbPageLeft: return pos - 2 * page / 3;
    case kSbPageRight: return pos + 2 * page / 3;
    case kSbThumbTrack: return static_cast<int16_t>(thumb & 0xFFFF);
    default: return pos;
  }
}

int NvxNextTabPos(int x, const std::vector<int>& tabStops, int baseUnit) {
  if (baseUnit <= 0) return x;
  // Four horizontal dialog units make one base unit. With x 10, base unit 6 and no stops, 10
  // pixels are 7 units, the next multiple of 2 is 8, and the answer is 12 pixels.
  const int units = mulDiv(x, 4, baseUnit);
  int next = units;
  if (tabStops.size() < 2) {
    const int interval = tabStops.empty() || tabStops.front() <= 0 ? 2 : tabStops.front();
    // Rounds up to a multiple of the interval, and an exact multiple stays. Negative units need no
    // addition because division truncates towards zero: -7 with interval 2 gives -6.
    next = (units >= 0 ? (units + interval - 1) / interval : units / interval) * interval;
  } else {
    // Relies on the stops being in ascending order, as the first one that is large enough is
    // taken.
    const auto stop = std::find_if(tabStops.begin(), tabStops.end(), [units](int s) { return s >= units; });
    if (stop != tabStops.end()) next = *stop;
  }
  return mulDiv(next, baseUnit, 4);
}
