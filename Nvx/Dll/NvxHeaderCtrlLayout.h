#pragma once
// The owner-drawn header's geometry as plain functions: its measured dimensions, the
// rectangles of one column (title, drop-down button and triangle, built-in icon), the width
// a column needs for its title, the sort marks of the sort columns, and where the drop-down
// list box of a column goes. All divisions truncate toward zero.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <string>
#include <vector>

// The header's dimensions, measured from a single space in the header's font.
struct NvxHeaderDimensions {
  int margin = -1;           // gap on either side of the title, at least 5
  int iconSize = -1;         // side of a built-in icon
  int listBoxIconSize = -1;  // side of a drop-down triangle
};
NVX_API NvxHeaderDimensions NvxHeaderDimensionsOf(int spaceWidth, int spaceHeight);
// Icon size plus margin.
NVX_API int NvxHeaderIconExtent(const NvxHeaderDimensions& d);
// Drop-down icon size plus margin plus 6.
NVX_API int NvxListBoxIconExtent(const NvxHeaderDimensions& d);

struct NvxHeaderColumnRects {
  RECT item{};
  RECT text{};
  RECT button{};
  RECT triangle{};
  RECT icon{};
};
// The rectangles of one column drawn in item rectangle r with item state s (exactly 1, the
// pressed item, moves everything but the item rectangle one pixel right and down).
NVX_API NvxHeaderColumnRects NvxLayoutHeaderColumn(const NvxHeaderDimensions& d, const RECT& r, UINT state,
                                                   bool hasIcon, bool hasButton);
// The width a column needs: its title's width plus twice the margin, plus the icon and
// drop-down extents it shows.
NVX_API int NvxHeaderPreferredWidth(const NvxHeaderDimensions& d, int titleWidth, bool hasIcon, bool hasButton);
// The dots above a built-in icon: "", ".", ".." and "..." for 3 or any other nonzero.
NVX_API std::string NvxHeaderIconDots(int modifier);

// One sort column: the header item and the direction the owner sorted it in.
struct NvxSortColumn {
  UINT column = static_cast<UINT>(-1);  // -1: entry cleared
  BOOL ascending = TRUE;
};
// The built-in icon of one column: 1 down, 2 up; the dots' count.
struct NvxSortMark {
  UINT column = 0;
  int icon = 0;
  int modifier = 0;
};
// The marks of the sort columns in priority order: up for ascending, down otherwise; dots
// giving the rank on the first three when more than one column sorts.
NVX_API std::vector<NvxSortMark> NvxSortMarks(const std::vector<NvxSortColumn>& columns);

// What the drop-down list box of a column is placed from.
struct NvxDropDownRequest {
  RECT item{};             // the column's item rectangle
  int rowHeight = 0;       // text height of one entry
  int entries = 0;         // number of entries
  int widestEntry = 0;     // widest entry text
  int screenHeight = 0;    // height of the full-screen client area
  int scrollPosition = 0;  // horizontal scroll position of the header's parent
};
struct NvxDropDownPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
// The most rows a column's drop-down list shows at once.
inline constexpr int kNvxHeaderDropDownMaxRows = 10;

// Under the item, at most 10 rows of (row height - 2) high (one more pixel for a single
// entry), as wide as the widest entry plus 8 and at least five row heights, moved up by 1
// and back onto the screen, following the horizontal scroll (x = 0 when scrolled off).
NVX_API NvxDropDownPlacement NvxPlaceHeaderDropDown(const NvxDropDownRequest& request);
