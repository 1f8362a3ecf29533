// Removing the selected rows of lists, trees and tables: what stays, and how often the view
// hears of it (once per contiguous range, whatever the number of rows).
#include "platform/ui/SelectedRows.h"

#include <QListWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::ui::removeSelectedRows;

// The texts of a model's rows, depth first: children after their parent, indented.
QStringList texts(QAbstractItemModel& model, const QModelIndex& parent = {}, const QString& indent = {}) {
  // Rows are read through column 0 alone, so a table's other columns never show in the result.
  QStringList all;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    all << indent + index.data().toString();
    // Each level adds one space, so "a" under P1 reads " a" and can't be mistaken for a top-level
    // row.
    all << texts(model, index, indent + ' ');
  }
  return all;
}

// Counts rowsRemoved signals, not rows: a block of three rows taken out at once adds 1. The model
// is read before act runs, so act must not give the view another one. The local listening object
// is the connection's context; its end on return cuts the connection, so the lambda never outlives
// the counter it refers to.
int removalsDuring(QAbstractItemView& view, const std::function<void()>& act) {
  int removals = 0;
  QObject listening;
  QObject::connect(view.model(), &QAbstractItemModel::rowsRemoved, &listening, [&] { ++removals; });
  act();
  return removals;
}

// Adds to what is already selected, so several calls build up one selection. The Rows flag widens
// each range to whole rows, and from and to must lie under the same parent.
void select(QAbstractItemView& view, const QModelIndex& from, const QModelIndex& to) {
  view.selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

TEST(SelectedRows, LeaveAsRangesFromListsTreesAndTables) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QAbstractItemView>()> make;
    std::function<void(QAbstractItemView&)> choose;
    QStringList left;
    int removals;
    // Counts the chosen rows only: with P1 and its child a chosen this is 2, though b and c
    // disappear with P1 too.
    std::size_t removed;
  };
  const auto list = [] {
    auto view = std::make_unique<QListWidget>();
    for (int i = 0; i < 10; ++i) view->addItem(QString::number(i));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return std::unique_ptr<QAbstractItemView>(std::move(view));
  };
  // P1 (a, b, c), P2, P3.
  const auto tree = [] {
    auto view = std::make_unique<QTreeWidget>();
    auto* p1 = new QTreeWidgetItem(view.get(), {"P1"});
    for (const char* child : {"a", "b", "c"}) new QTreeWidgetItem(p1, {child});
    new QTreeWidgetItem(view.get(), {"P2"});
    new QTreeWidgetItem(view.get(), {"P3"});
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return std::unique_ptr<QAbstractItemView>(std::move(view));
  };
  const auto table = [] {
    // Only column 0 gets items, which is all that texts reads; the empty cells still have valid
    // indexes to select.
    auto view = std::make_unique<QTableWidget>(5, 3);
    for (int r = 0; r < 5; ++r) view->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
    return std::unique_ptr<QAbstractItemView>(std::move(view));
  };
  const auto modelTree = [] {
    auto view = std::make_unique<QTreeView>();
    // setModel takes no ownership, so the view is made the model's parent and the two are deleted
    // together.
    auto* model = new QStandardItemModel(view.get());
    auto* p1 = new QStandardItem("P1");
    p1->appendRow(new QStandardItem("a"));
    p1->appendRow(new QStandardItem("b"));
    model->appendRow(p1);
    model->appendRow(new QStandardItem("P2"));
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return std::unique_ptr<QAbstractItemView>(std::move(view));
  };
  const auto at = [](QAbstractItemView& view, int row, int column = 0, const QModelIndex& parent = {}) {
    return view.model()->index(row, column, parent);
  };
  const Case cases[] = {
      {"a list: two ranges", list,
       [&](QAbstractItemView& v) {
         select(v, at(v, 2), at(v, 4));
         select(v, at(v, 7), at(v, 7));
       },
       {"0", "1", "5", "6", "8", "9"}, 2, 4},
      {"a list: neighbouring rows chosen one by one are one range", list,
       [&](QAbstractItemView& v) {
         // Three separate calls out of order; rows 3 to 5 must still go in one removal.
         for (int row : {5, 3, 4}) select(v, at(v, row), at(v, row));
       },
       {"0", "1", "2", "6", "7", "8", "9"}, 1, 3},
      {"a list: all of it", list, [](QAbstractItemView& v) { v.selectAll(); }, {}, 1, 10},
      {"a tree: a child and a top-level item", tree,
       [&](QAbstractItemView& v) {
         // The child b and the item P2 both have row number 1, but under different parents, so
         // they can't share a range.
         select(v, at(v, 1, 0, at(v, 0)), at(v, 1, 0, at(v, 0)));
         select(v, at(v, 1), at(v, 1));
       },
       {"P1", " a", " c", "P3"}, 2, 2},
      {"a tree: an item with one of its children", tree,
       [&](QAbstractItemView& v) {
         // Two removals are expected, so a has to go before P1: taken out first, P1 would carry a
         // along and signal once.
         select(v, at(v, 0, 0, at(v, 0)), at(v, 0, 0, at(v, 0)));
         select(v, at(v, 0), at(v, 0));
       },
       {"P2", "P3"}, 2, 2},
      {"a table: one cell chooses its row", table,
       [&](QAbstractItemView& v) {
         // Selects single cells without the Rows flag, in different columns; rows 3 and 1 aren't
         // neighbours, hence two removals.
         v.selectionModel()->select(at(v, 3, 2), QItemSelectionModel::Select);
         v.selectionModel()->select(at(v, 1, 1), QItemSelectionModel::Select);
       },
       {"0", "2", "4"}, 2, 2},
      {"a tree of a model of items", modelTree,
       [&](QAbstractItemView& v) {
         select(v, at(v, 1, 0, at(v, 0)), at(v, 1, 0, at(v, 0)));
         select(v, at(v, 1), at(v, 1));
       },
       {"P1", " a"}, 2, 2},
      {"nothing chosen", list, [](QAbstractItemView&) {}, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 0, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QAbstractItemView> view = c.make();
    c.choose(*view);
    // act returns nothing, so the lambda hands the row count out through this variable.
    std::size_t removed = 0;
    EXPECT_EQ(removalsDuring(*view, [&] { removed = removeSelectedRows(*view); }), c.removals) << c.name;
    EXPECT_EQ(removed, c.removed) << c.name;
    EXPECT_EQ(texts(*view->model()), c.left) << c.name;
  }
}

TEST(SelectedRows, CtrlAOnALongListIsOneRemovalWhateverItsLength) {
  for (int count : {10, 1000, 20000}) {
    QTreeWidget list;
    // A tree widget starts in single selection, where selecting all does nothing.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < count; ++i) items << new QTreeWidgetItem({QString::number(i)});
    list.addTopLevelItems(items);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    // Stops here if the key press did not select everything, as the removal count would then say
    // nothing about length.
    ASSERT_EQ(list.selectedItems().size(), count);
    EXPECT_EQ(removalsDuring(list, [&] { removeSelectedRows(list); }), 1) << count;
    EXPECT_EQ(list.topLevelItemCount(), 0) << count;
  }
}

}  // namespace

namespace {

// Rows named by number leave as the selected ones do: once per run of neighbours.
TEST(SelectedRows, RowsNamedByNumberLeaveAsRanges) {
  // In the second case 2, 9, 3, 2, 8 comes down to the runs 2-3 and 8-9: two removals, four rows.
  // In the third, only 0 lies within rows 0 to 9.
  const struct {
    const char* name;
    std::vector<int> rows;
    QStringList left;
    int removals;
  } cases[] = {
      {"descending, one run", {7, 6, 5, 4}, {"0", "1", "2", "3", "8", "9"}, 1},
      {"any order, repeated, two runs", {2, 9, 3, 2, 8}, {"0", "1", "4", "5", "6", "7"}, 2},
      {"outside the model left out", {-1, 0, 10, 42}, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 1},
      {"none", {}, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 0},
  };
  for (const auto& c : cases) {
    QStandardItemModel model;
    for (int i = 0; i < 10; ++i) model.appendRow(new QStandardItem(QString::number(i)));
    int removals = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&removals] { ++removals; });
    const std::size_t removed = platform::ui::removeRows(model, c.rows);
    EXPECT_EQ(texts(model), c.left) << c.name;
    // The count follows from what stays: six texts left means 4 removed, so repeated and outside
    // numbers must not be counted.
    EXPECT_EQ(removed, static_cast<std::size_t>(10 - c.left.size())) << c.name;
    EXPECT_EQ(removals, c.removals) << c.name;
  }
}

}  // namespace
