#include "platform/ui/SelectedRows.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {

int depthOf(QModelIndex index) {
  int depth = 0;
  for (; index.isValid(); index = index.parent()) ++depth;
  return depth;
}

struct Parent {
  QPersistentModelIndex index;
  int depth = 0;
  std::vector<std::pair<int, int>> ranges;  // first and last row
};

}  // namespace

std::size_t removeSelectedRows(QAbstractItemView& view) {
  QAbstractItemModel* model = view.model();
  QItemSelectionModel* selection = view.selectionModel();
  if (!model || !selection || !selection->hasSelection()) return 0;
  // The selection's ranges, gathered by parent (a range's rows share one parent).
  std::map<QPersistentModelIndex, Parent> parents;
  for (const QItemSelectionRange& range : selection->selection()) {
    if (!range.isValid()) continue;
    Parent& parent = parents[QPersistentModelIndex(range.parent())];
    parent.index = QPersistentModelIndex(range.parent());
    parent.depth = depthOf(range.parent());
    parent.ranges.emplace_back(range.top(), range.bottom());
  }
  std::vector<Parent*> order;
  for (auto& [index, parent] : parents) order.push_back(&parent);
  std::stable_sort(order.begin(), order.end(), [](const Parent* a, const Parent* b) { return a->depth > b->depth; });
  std::size_t removed = 0;
  for (Parent* parent : order) {
    // A parent that left with its own parent took its rows along.
    if (parent->depth > 0 && !parent->index.isValid()) continue;
    std::vector<std::pair<int, int>>& ranges = parent->ranges;
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int, int>> joined;
    for (const auto& range : ranges) {
      if (!joined.empty() && range.first <= joined.back().second + 1)
        joined.back().second = std::max(joined.back().second, range.second);
      else
        joined.push_back(range);
    }
    for (auto range = joined.rbegin(); range != joined.rend(); ++range) {
      const int count = range->second - range->first + 1;
      if (model->removeRows(range->first, count, parent->index)) removed += static_cast<std::size_t>(count);
    }
  }
  return removed;
}

}  // namespace platform::ui
