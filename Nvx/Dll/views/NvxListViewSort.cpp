/*
 * Orders rows by index alone: a header click yields one key, the keys are reduced to a sign for
 * two rows, and a stable sort uses that sign. Cell contents are reached through the caller's
 * compare function.
 */
#include "Nvx/Dll/views/NvxListViewSort.h"

#include "Nvx/Dll/NvxCompare.h"

#include <algorithm>
#include <numeric>

std::vector<NvxSortKey> NvxSortKeysAfterHeaderClick(const std::vector<NvxSortKey>& keys, UINT column) {
  if (keys.size() == 1 && keys.front().column == column) return {{column, !keys.front().ascending}};
  return {{column, TRUE}};
}

int NvxCompareRowsByKeys(const std::vector<NvxSortKey>& keys, UINT row1, UINT row2, const NvxRowCompare& compare) {
  for (const NvxSortKey& key : keys) {
    if (key.column == static_cast<UINT>(-1)) return 0;
    const int answer = compare(row1, row2, key.column);
    // The answer is cut to its sign before the direction applies: 5 under a descending key gives
    // -1, and INT_MIN is never negated.
    if (answer != 0) return key.ascending ? (answer < 0 ? -1 : 1) : (answer < 0 ? 1 : -1);
  }
  return 0;
}

std::vector<UINT> NvxSortedRowOrder(UINT count, const std::vector<NvxSortKey>& keys, const NvxRowCompare& compare) {
  std::vector<UINT> rows(count);
  std::iota(rows.begin(), rows.end(), 0u);
  std::stable_sort(rows.begin(), rows.end(),
                   [&](UINT a, UINT b) { return NvxCompareRowsByKeys(keys, a, b, compare) < 0; });
  return rows;
}

// Null texts compare as empty ones.
int NvxCompareCellTexts(const char* first, const char* second) { return NvxCompare(first ? first : "", second ? second : ""); }
