/*
 * Works out column order, widths and scroll distances from plain numbers, so that no window is
 * needed. The functions share no state and each can be called alone.
 */
#include "Nvx/Dll/views/NvxListViewColumns.h"

#include <algorithm>

void NvxSortColumnsByOrder(std::vector<NvxColumnOrder>& columns) {
  std::stable_sort(columns.begin(), columns.end(),
                   [](const NvxColumnOrder& a, const NvxColumnOrder& b) { return a.order < b.order; });
}

UINT NvxColMaxWidth(UINT column, const NvxColumnContent& content) {
  int widest = 0;
  for (int text : content.textWidths) {
    // A text of 40 pixels with a blank of 4 needs 50 in column 0 and 55 in another column.
    int width = text + 2 + 2 * content.blank;
    if (column != 0) width += 1 + content.blank;
    widest = std::max(widest, width);
  }
  if (content.iconWidth >= 0) widest += content.iconWidth + (column != 0 ? 2 : 0);
  if (content.checkboxes && column == 0) widest += 16;
  return static_cast<UINT>(std::max(widest, 0));
}

void NvxColumnZeroSpan(BOOL displayedFirst, int rowLeft, int rightOfPrevious, int width, int& left, int& right) {
  left = displayedFirst ? rowLeft : rightOfPrevious;
  right = left + width;
}

BOOL NvxColumnScrollDistance(int left, int right, int clientRight, int alignment, int& dx) {
  dx = 0;
  if (left >= 0 && right <= clientRight) return FALSE;
  const int width = right - left;
  switch (alignment) {
    // For a span of 150 to 250 in a client width of 200, dx is 50 and the right edge just fits. A
    // span of 50 to 350 is too wide, so dx is again 50, but now because the left edge is brought
    // to 0.
    case 0: dx = (left >= 0 && right - clientRight <= left) ? right - clientRight : left; break;
    case 1: dx = (right <= clientRight && width <= clientRight) ? left : right - clientRight; break;
    default:
      if (width > clientRight)
        dx = left + (width - clientRight) / 2;
      else
        dx = left < 0 ? left : right - clientRight;
      break;
  }
  return TRUE;
}
