#pragma once
// Many selected items leave a list, tree or table at once: the rows the selection touches
// (a row counts once any of its cells is selected), under each parent, joined into
// contiguous ranges and removed through the model, one removeRows per range, from the last
// range to the first and from the deepest parent up (a row whose parent goes too is removed
// with it). Item widgets delete their items as the model removes them. The view is told once
// per range, so a selection of 100,000 rows in one piece (Ctrl+A) costs the view one removal,
// never one layout per item.

#include <QModelIndex>

#include <cstddef>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;

namespace platform::ui {

// The number of rows removed (0 without a selection or when the model refuses).
std::size_t removeSelectedRows(QAbstractItemView& view);

// The given rows of one parent (any order, each once however often given; rows outside the
// model left out) removed the same way, as contiguous ranges from the last to the first.
std::size_t removeRows(QAbstractItemModel& model, const std::vector<int>& rows, const QModelIndex& parent = QModelIndex());

}  // namespace platform::ui
