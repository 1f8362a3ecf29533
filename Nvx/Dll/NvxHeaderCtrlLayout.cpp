/*
 * Works out the header's geometry and sort marks from plain numbers, with no window or painter.
 * Sizes derived from one space character feed the extents, and the column layout and the preferred
 * width both use those extents, so a column of the preferred width fits its title exactly. Change
 * an extent and both follow.
 */
#include "Nvx/Dll/NvxHeaderCtrlLayout.h"

#include <algorithm>

// A space of 4 by 16 gives margin 5, the minimum, and icon size 10.
NvxHeaderDimensions NvxHeaderDimensionsOf(int spaceWidth, int spaceHeight) {
  NvxHeaderDimensions d;
  d.margin = std::max(spaceWidth, 5);
  d.iconSize = d.listBoxIconSize = spaceHeight - 6;
  return d;
}

int NvxHeaderIconExtent(const NvxHeaderDimensions& d) { return d.iconSize + d.margin; }
int NvxListBoxIconExtent(const NvxHeaderDimensions& d) { return d.listBoxIconSize + d.margin + 6; }

// Places the parts from the right: button, then icon, then text in what is left. With margin 5 and
// icon size 10, an item from 0 to 100 gets its button at 79 to 95, icon at 64 to 74 and text at 5
// to 59. Parts that are absent keep their initial rectangles.
NvxHeaderColumnRects NvxLayoutHeaderColumn(const NvxHeaderDimensions& d, const RECT& item, UINT state, bool hasIcon,
                                           bool hasButton) {
  NvxHeaderColumnRects rects;
  rects.item = item;
  RECT r = item;
  // A pressed item's contents move by one pixel; rects.item stays unshifted.
  if (state == 1) {
    ++r.left;
    ++r.top;
    ++r.right;
    ++r.bottom;
  }
  const int height = r.bottom - r.top;
  rects.text = r;
  if (hasIcon) rects.text.right -= NvxHeaderIconExtent(d);
  if (hasButton) rects.text.right -= NvxListBoxIconExtent(d);
  rects.text.left += d.margin;
  rects.text.right -= d.margin;
  if (hasButton) {
    rects.button.left = r.right - NvxListBoxIconExtent(d);
    rects.button.right = rects.button.left + d.listBoxIconSize + 6;
    const int middle = r.top + (height - d.listBoxIconSize) / 2;
    rects.button.top = middle - 3;
    rects.button.bottom = middle + d.listBoxIconSize + 3;
    rects.triangle = RECT{rects.button.left + 3, rects.button.top + 3, rects.button.right - 3, rects.button.bottom - 3};
  }
  if (hasIcon) {
    rects.icon.left = r.right - NvxHeaderIconExtent(d) - (hasButton ? NvxListBoxIconExtent(d) : 0);
    rects.icon.right = rects.icon.left + d.iconSize;
    rects.icon.top = r.top + (height - d.iconSize) / 2;
    rects.icon.bottom = rects.icon.top + d.iconSize;
  }
  return rects;
}

int NvxHeaderPreferredWidth(const NvxHeaderDimensions& d, int titleWidth, bool hasIcon, bool hasButton) {
  int width = titleWidth + 2 * d.margin;
  if (hasIcon) width += NvxHeaderIconExtent(d);
  if (hasButton) width += NvxListBoxIconExtent(d);
  return width;
}

std::string NvxHeaderIconDots(int modifier) {
  switch (modifier) {
    case 0: return {};
    case 1: return ".";
    case 2: return "..";
    default: return "...";
  }
}

std::vector<NvxSortMark> NvxSortMarks(const std::vector<NvxSortColumn>& columns) {
  std::vector<NvxSortMark> marks;
  const std::size_t n = columns.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (columns[i].column == static_cast<UINT>(-1)) continue;
    // Dots show the rank only when several columns sort: the first three get 1 to 3, later ones 0.
    // Skipped entries still count towards the rank.
    const int modifier = n >= 2 && i < 3 ? static_cast<int>(i) + 1 : 0;
    marks.push_back({columns[i].column, columns[i].ascending ? 2 : 1, modifier});
  }
  return marks;
}

NvxDropDownPlacement NvxPlaceHeaderDropDown(const NvxDropDownRequest& q) {
  int top = q.item.bottom;
  const int width = std::max(q.item.right - q.item.left, q.widestEntry + 8);
  const int h = q.rowHeight;
  int right = q.item.left + width;
  const int rows = std::min(q.entries, kNvxHeaderDropDownMaxRows);
  // Five entries at row height 18 give 80; a single row gets one pixel more, 17.
  int bottom = top + (h - 2) * rows + (rows == 1 ? 1 : 0);
  if (width < 5 * h) right = q.item.left + 5 * h;
  --top;
  --bottom;
  // Moves the box up by the overshoot and keeps its height.
  if (bottom > q.screenHeight) {
    const int excess = bottom - q.screenHeight;
    top -= excess;
    bottom -= excess;
  }
  NvxDropDownPlacement place;
  const int s = q.scrollPosition;
  // A column scrolled partly out starts at 0 and loses the hidden part: left 30, width 100 and
  // scroll 50 leave a width of 80.
  place.left = q.item.left > s ? q.item.left - s : 0;
  place.top = top;
  place.width = right - s - place.left;
  place.height = bottom - top;
  return place;
}
