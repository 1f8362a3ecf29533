// A click on the blank below a view's items: a tree keeps its selection and takes the focus,
// as a Windows tree does (the item the commands act on stays the one shown selected); a view
// drawn as a flat list drops its selection, as a Windows list view does. One row for each
// kind of item view the suite's panes and dialogs are made of.

#include "platform/ui/ItemControls.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/TreeBlankClick.h"
#include "tools/testsupport/Hand.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using namespace platform::ui;

// A view of three items, made inside parent.
struct BlankClickCase {
  const char* name;
  std::function<QAbstractItemView*(QWidget* parent)> make;
  bool keeps;  // a tree keeps its selection; a flat list drops it
};

void PrintTo(const BlankClickCase& view, std::ostream* out) { *out << view.name; }

QAbstractItemView* itemTree(QWidget* parent, bool decorated) {
  auto* tree = new QTreeWidget(parent);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(decorated);
  for (const char* text : {"alpha", "beta", "gamma"}) new QTreeWidgetItem(tree, {text});
  return tree;
}

QAbstractItemView* controlView(ControlTreeView* view) {
  for (const char* text : {"alpha", "beta", "gamma"}) view->itemModel()->appendRow(new QStandardItem(text));
  return view;
}

class TreeBlankClick : public testing::TestWithParam<BlankClickCase> {};

TEST_P(TreeBlankClick, KeepsATreesSelectionAndDropsAListsAsWindowsDoes) {
  KeepTreeSelectionsOnBlankClicks();
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* elsewhere = new QLineEdit(&window);
  layout->addWidget(elsewhere);
  QAbstractItemView* view = GetParam().make(&window);
  layout->addWidget(view);
  window.resize(500, 300);
  hand::activate(&window);
  const QModelIndex beta = view->model()->index(1, 0);
  hand::click(view, beta);
  ASSERT_TRUE(view->selectionModel()->isSelected(beta));
  elsewhere->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([elsewhere] { return elsewhere->hasFocus(); }, 2000));

  QWidget* blank = view->viewport();
  const QPoint below(blank->width() / 2, blank->height() - 5);
  ASSERT_FALSE(view->indexAt(below).isValid()) << "the point is below the items";
  QTest::mouseClick(blank, Qt::LeftButton, {}, below);
  QTest::qWait(20);

  EXPECT_TRUE(view->hasFocus()) << "the click gives the view the focus";
  EXPECT_EQ(view->selectionModel()->isSelected(beta), GetParam().keeps);
  EXPECT_EQ(view->currentIndex(), beta);
}

INSTANTIATE_TEST_SUITE_P(
    Views, TreeBlankClick,
    testing::Values(
        // The explorers' trees (code lists, formats, drives, folders) are item trees.
        BlankClickCase{"AnItemTree", [](QWidget* parent) { return itemTree(parent, true); }, true},
        BlankClickCase{"ATreeControl", [](QWidget* parent) { return controlView(createTreeControlWindow(parent, 1)); },
                       true},
        BlankClickCase{"AListControl", [](QWidget* parent) { return controlView(createListControlWindow(parent, 1)); },
                       false},
        // The file dialog's details and the report lists are item trees drawn flat.
        BlankClickCase{"AFlatItemList", [](QWidget* parent) { return itemTree(parent, false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
