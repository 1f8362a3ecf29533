#pragma once
// What the list view tests share: the selected rows of a view as a set.

#include "Nvx/Dll/views/NvxListView.h"

#include <set>
#include <vector>

inline std::set<UINT> SelectedRows(const CNvxListView& view) {
  std::vector<UINT> rows;
  view.GetSelectedItems(rows);
  return {rows.begin(), rows.end()};
}
