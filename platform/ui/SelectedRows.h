#pragma once
// Many selected items leave a list, tree or table at once: the rows the selection touches
// (a row counts once any of its cells is selected), under each parent, joined into
// contiguous ranges and removed through the model, one removeRows per range, from the last
// range to the first and from the deepest parent up (a row whose parent goes too is removed
// with it). Item widgets delete their items as the model removes them. The view is told once
// per range, so a selection of 100,000 rows in one piece (Ctrl+A) costs the view one removal,
// never one layout per item.

#include <cstddef>

class QAbstractItemView;

namespace platform::ui {

// The number of rows removed (0 without a selection or when the model refuses).
std::size_t removeSelectedRows(QAbstractItemView& view);

}  // namespace platform::ui
