#pragma once
// Row arithmetic of the list views without a window: the order in which rows are deleted,
// the scroll of a navigation key that leaves focus and selection alone, and the rows a
// rubber band covers in each view style (the tracker's walks), each row taken once and
// every walk ending.

#include "Nvx/Dll/NvxResource.h"

#include <vector>

// Sorts the rows in descending order and drops repeated rows, so deleting them one by one
// never shifts a row still to be deleted and never deletes the row that moved into a gap.
NVX_API void NvxDeletionOrder(std::vector<UINT>& rows);

// The vertical scroll of a navigation key with row height h and page height p: Up -h,
// Down h, Page Up 2h - p, Page Down p - 2h, Home INT_MIN, End INT_MAX; 0 for other keys.
NVX_API int NvxScrollKeyDistance(UINT key, int rowHeight, int pageHeight);

// What the band's walks need of the list: row bounds (the item rectangle shrunk by 2 on
// every side), the list control's walks (LVM_GETNEXTITEM, LVM_SUBITEMHITTEST, LVM_FINDITEM
// with LVFI_NEARESTXY); -1 is no row.
class NVX_API INvxListBandGeometry {
 public:
  virtual ~INvxListBandGeometry() = default;
  virtual int RowCount() const = 0;
  virtual BOOL RowBounds(int row, RECT& bounds) const = 0;
  virtual int RowAt(POINT point) const = 0;
  virtual int NextRow(int row, UINT flags) const = 0;
  virtual int NearestRow(int start, POINT point, UINT direction) const = 0;
};

// The rows under the band (normalized) in the report, list and icon styles.
NVX_API std::vector<UINT> NvxRowsUnderBandReport(const INvxListBandGeometry& list, const RECT& band);
NVX_API std::vector<UINT> NvxRowsUnderBandList(const INvxListBandGeometry& list, const RECT& band);
NVX_API std::vector<UINT> NvxRowsUnderBandIcon(const INvxListBandGeometry& list, const RECT& band);

// One band step: rows of selected not under the band leave it and are answered (to
// deselect, from the last selected back); under keeps the rows still to select, in order.
NVX_API std::vector<UINT> NvxBandSelectionStep(std::vector<UINT>& selected, std::vector<UINT>& under);
