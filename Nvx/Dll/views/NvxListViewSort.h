#pragma once
// The sorting of the list views without a window: up to three sort keys, most significant
// first; what a header click makes of them; the comparison of two rows key by key; the new
// order of the rows. Rows are sorted as rows (by index), never looked up by their item
// data, so rows with equal data sort right.

#include "Nvx/Dll/NvxResource.h"

#include <functional>
#include <vector>

// One sort key: a list-control column ((UINT)-1 ends the keys early) and its direction.
struct NvxSortKey {
  UINT column = static_cast<UINT>(-1);
  BOOL ascending = TRUE;
};

constexpr std::size_t kNvxMaxSortKeys = 3;

// Three-way comparison of two rows in one column.
using NvxRowCompare = std::function<int(UINT row1, UINT row2, UINT column)>;

// The keys after a click on a column: the one key of that column flips, anything else
// becomes that column ascending.
NVX_API std::vector<NvxSortKey> NvxSortKeysAfterHeaderClick(const std::vector<NvxSortKey>& keys, UINT column);
// Key by key: a (UINT)-1 column ends with 0; the first non-zero answer decides, negated for
// a descending key; 0 without keys.
NVX_API int NvxCompareRowsByKeys(const std::vector<NvxSortKey>& keys, UINT row1, UINT row2, const NvxRowCompare& compare);
// The rows 0 .. count-1 in their sorted order (stable: equal rows keep their order).
NVX_API std::vector<UINT> NvxSortedRowOrder(UINT count, const std::vector<NvxSortKey>& keys, const NvxRowCompare& compare);
// The default comparison of two cell texts: GBK bytes, case-sensitive ("安" before "中").
NVX_API int NvxCompareCellTexts(const char* first, const char* second);
