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

// The ranges (first and last row, any order, overlapping or not) joined, removed from the
// last to the first; the number of rows removed.
std::size_t removeRanges(QAbstractItemModel& model, std::vector<std::pair<int, int>> ranges, const QModelIndex& parent) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int, int>> joined;
  for (const auto& range : ranges) {
    if (!joined.empty() && range.first <= joined.back().second + 1)
      joined.back().second = std::max(joined.back().second, range.second);
    else
      joined.push_back(range);
  }
  std::size_t removed = 0;
  for (auto range = joined.rbegin(); range != joined.rend(); ++range) {
    const int count = range->second - range->first + 1;
    if (model.removeRows(range->first, count, parent)) removed += static_cast<std::size_t>(count);
  }
  return removed;
}

}  // namespace

std::size_t removeRows(QAbstractItemModel& model, const std::vector<int>& rows, const QModelIndex& parent) {
  std::vector<std::pair<int, int>> ranges;
  ranges.reserve(rows.size());
  const int count = model.rowCount(parent);
  for (int row : rows)
    if (row >= 0 && row < count) ranges.emplace_back(row, row);
  return removeRanges(model, std::move(ranges), parent);
}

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
    removed += removeRanges(*model, std::move(parent->ranges), parent->index);
  }
  return removed;
}

}  // namespace platform::ui
