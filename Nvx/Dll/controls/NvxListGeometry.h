#pragma once
// The arithmetic of the library's list boxes and combo boxes, without windows: item
// heights from a font height, the rectangles of in-place (inline) list boxes and combos,
// the scroll bars and height of a multi-column combo's drop-down list, its horizontal
// scroll steps, and the check list box's tab positions. The controls call these with
// the numbers they measure.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <vector>

// Item height of an owner-drawn combo: |font height| × factor, halves away from zero.
NVX_API int NvxComboItemHeight(long fontHeight, double factor = 1.35);
// Item height of an owner-drawn list box: |font height| + 6.
NVX_API int NvxListBoxItemHeight(long fontHeight);

// In-place owner-drawn combo. rcItem is the cell: it moves up by moveUp, becomes
// boxHeight high and at least 5 × rowHeight wide, then grows by rowHeight / 3 (rounded);
// the answer is that rectangle with room below for min(items, 10) + 1 rows of the list.
NVX_API CRect NvxInlineComboRect(CRect& rcItem, long rowHeight, long moveUp, long boxHeight, int items);

// In-place list box. rcCell is the cell: its width becomes the larger of its own and
// widestText (pass 0 when the width does not follow the texts), it moves up by moveUp,
// is min(items, 10) lines of lineHeight - 3 high (one line plus a pixel for one item),
// at least 5 × lineHeight wide, and moves up to end at screenBottom at the latest.
NVX_API CRect NvxInlineListBoxRect(CRect& rcCell, long lineHeight, long moveUp, long widestText, int items,
                                   long screenBottom);
// The same for an owner-drawn list box: min(items, 10) items of itemHeight + 2 pixels.
NVX_API CRect NvxInlineOwnerDrawListBoxRect(CRect& rcCell, long lineHeight, long moveUp, long itemHeight, int items,
                                            long screenBottom);

// Which scroll bars a drop-down list needs whose rows take totalWidth × totalHeight and
// whose inside is width × height; scrollBar is the thickness of a scroll bar.
struct NvxListScrollBars {
  bool vertical = false;
  bool horizontal = false;
};
NVX_API NvxListScrollBars NvxComboListScrollBars(int totalWidth, int totalHeight, int width, int height, int scrollBar);

// Height of a drop-down list with rows of itemHeights (every row's height; a fixed-height
// list passes one entry per row as well), in a dropped rectangle droppedHeight high: the
// rows plus borders (2 × border) and the horizontal bar when shown; when that is higher
// than the dropped rectangle, as many whole rows as fit in it. Variable-height rows are
// summed from the first while they fit.
NVX_API int NvxComboListHeight(const std::vector<int>& itemHeights, bool variableHeight, int droppedHeight, int border,
                               int hScrollHeight, bool hScrollShown);

// New horizontal scroll position of a drop-down list: line codes move by lineStep, page
// codes by 2 × page / 3, thumb tracking goes to thumb as a signed 16-bit value; other
// codes keep pos.
NVX_API int NvxComboListScrollPos(int pos, int code, int thumb, int lineStep, int page);

// The check list box's next tab position in pixels after x, for tab stops in dialog
// units and a horizontal dialog base unit: fewer than two stops repeat at the one stop
// (2 without stops); otherwise the first stop not before x, x itself beyond the last.
NVX_API int NvxNextTabPos(int x, const std::vector<int>& tabStops, int baseUnit);
