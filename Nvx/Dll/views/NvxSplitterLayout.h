#pragma once
// The arithmetic of the splitter view and its splitter window, without windows: pane ids,
// the initial sizes (pixels or relative weights) applied at the first real size, the row
// and column layout of the static grid, the size lists kept in the INI file, the side
// bar's sizes and its arrow button.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <string>
#include <utility>
#include <vector>

// The pane in row r, column c has control id 0xE901 + 16 r + c; the ids of a splitter's
// children that count as panes lie in 0xE900..0xE9FF.
enum : UINT { NVX_SPLITTER_FIRST_PANE_ID = 0xE901, NVX_SPLITTER_WND_ID = 0xE900, NVX_SPLITTER_MAX_CELLS = 16 };
NVX_API UINT NvxSplitterIdFromRowCol(UINT row, UINT col);
// FALSE (and row, col -1) for an id outside the pane range.
NVX_API BOOL NvxSplitterRowColFromId(UINT id, int& row, int& col);

// A stored initial size: index and value; value > 0 pixels, value < 0 a relative weight.
using NvxSplitterSizePair = std::pair<UINT, int>;
// Replaces the pair of that index or appends one.
NVX_API void NvxSplitterStoreSize(std::vector<NvxSplitterSizePair>& pairs, UINT index, int value);

// The ideal sizes of rows (heights from the available height cy) and columns (widths from
// cx) after the stored pairs; cells without a pair keep the ideal they had. Rows take off
// two borders per absolute height and add the gaps to the weights' sum; columns do
// neither but share the room left between the gaps. Never negative.
NVX_API std::vector<int> NvxSplitterInitialRowHeights(const std::vector<NvxSplitterSizePair>& pairs,
                                                      std::vector<int> ideals, int cy, int gap, int border);
NVX_API std::vector<int> NvxSplitterInitialColWidths(const std::vector<NvxSplitterSizePair>& pairs,
                                                     std::vector<int> ideals, int cx, int gap);

// One row or column of the grid: the size it would like, its minimum, the size it got.
struct NvxSplitterCell {
  int ideal = 0;
  int minimum = 0;
  int current = 0;
};
// Lays one axis of total pixels out: an ideal below its minimum (or below 0) becomes 0, each cell but
// the last gets its ideal as long as it and a bar fit, the last takes the rest; a cell that
// gets less than its minimum gives its room (and its bar) to the one before; a bar that
// does not fit gives the rest to the cell before it.
NVX_API void NvxSplitterLayoutAxis(std::vector<NvxSplitterCell>& cells, int total, int gap);

// The "ColSize" / "RowSize" list: one "%d;" item per cell. Reading covers at most count
// cells; a cell the text does not cover, and a hand-edited item that is empty, negative or
// not a number, reads as 100.
NVX_API std::vector<int> NvxSplitterParseSizes(const std::string& text, UINT count);
NVX_API std::string NvxSplitterFormatSizes(const std::vector<int>& sizes);

// One link of an INI section name: run-time class name, control id in decimal, "_".
NVX_API std::string NvxSplitterSectionPart(const char* className, UINT id);

// The declaration order of panes in the order they are created: by ascending order key,
// ties in declaration order.
NVX_API std::vector<std::size_t> NvxSplitterCreationOrder(const std::vector<long>& orders);

// The side bar: the other pane's size beside a side bar of current pixels (never below
// 0), and the size the side bar reopens at (lowered to total - 10 when fewer than 11
// pixels would be left).
NVX_API long NvxSidebarOtherSize(long total, long current);
NVX_API long NvxSidebarReopenSize(long total, long saved);

// The arrow button: its rectangle in the split bar (the whole bar when shorter than the
// button length), the direction of its arrows and their points, and the three strokes of
// one arrow (end points inclusive).
enum class NvxArrow { Left, Right, Up, Down };
NVX_API CRect NvxSidebarButtonRect(const CRect& bar, BOOL vertical, UINT length, BOOL& fullSize);
NVX_API NvxArrow NvxSidebarArrowDirection(BOOL vertical, BOOL sidebarFirst, BOOL collapsed);
NVX_API std::vector<CPoint> NvxSidebarArrowPoints(const CRect& bar, const CRect& button, BOOL vertical, BOOL fullSize);
struct NvxStroke {
  CPoint from;
  CPoint to;
};
NVX_API std::vector<NvxStroke> NvxSidebarArrowStrokes(NvxArrow direction, const CPoint& at);
