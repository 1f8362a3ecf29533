#pragma once
// The column arithmetic of the list views without a window: columns in display order, the
// width that shows every cell of a column, where column 0 lies in a row, and how far the
// list scrolls to bring a column into view by its alignment.

#include "Nvx/Dll/NvxResource.h"

#include <vector>

// One column and its position on screen as the header reports it.
struct NvxColumnOrder {
  UINT column = 0;
  int order = 0;
};

// Sorts by display position, ascending; columns of the same position keep their order.
NVX_API void NvxSortColumnsByOrder(std::vector<NvxColumnOrder>& columns);

// What a column's cells need: the pixel width of every non-empty text in it, the width of a
// blank, and the extras. Each text takes its width + 2 + 2 blanks, plus 1 + a blank outside
// column 0; the widest counts (0 without text). An icon width >= 0 is added (plus 2 outside
// column 0); check boxes add 16 to column 0.
struct NvxColumnContent {
  std::vector<int> textWidths;
  int blank = 0;
  int iconWidth = -1;
  BOOL checkboxes = FALSE;
};
NVX_API UINT NvxColMaxWidth(UINT column, const NvxColumnContent& content);

// Column 0's own span within a row's bounds: displayed first, it starts at the row's left
// edge; otherwise it follows the column displayed just before it (whose right edge is given).
NVX_API void NvxColumnZeroSpan(BOOL displayedFirst, int rowLeft, int rightOfPrevious, int width, int& left, int& right);

// The horizontal scroll that shows the span [left, right) in a client area starting at 0:
// FALSE when it is visible already (dx 0), else TRUE and dx by the column's alignment
// (0 left, 1 right, anything else centred).
NVX_API BOOL NvxColumnScrollDistance(int left, int right, int clientRight, int alignment, int& dx);
