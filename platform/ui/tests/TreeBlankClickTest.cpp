// A click on the blank below a view's items: a tree keeps its selection and
// takes the focus, as a Windows tree does (the item the commands act on stays
// the one shown selected); a view drawn as a flat list drops its selection, as
// a Windows list view does. One row for each kind of item view the suite's
// panes and dialogs are made of. A tree whose labels are edited in place starts
// no rename by a click on its blank, however soon after a click on the selected
// item's text it comes.

#include "platform/ui/TreeBlankClick.h"
#include "platform/ui/ItemControls.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/LabelEditor.h"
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

QAbstractItemView* editableItemTree(QWidget* parent) {
  auto* tree = static_cast<QTreeWidget*>(itemTree(parent, true));
  for (int row = 0; row < tree->topLevelItemCount(); ++row)
    tree->topLevelItem(row)->setFlags(tree->topLevelItem(row)->flags() | Qt::ItemIsEditable);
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

// The trees whose labels are edited in place: the explorers' item trees (code
// lists, drives, folders) and the tree control.
class BlankClickAfterText : public testing::TestWithParam<BlankClickCase> {};

TEST_P(BlankClickAfterText, StartsNoRenameWhileASlowClickOnTheTextStillDoes) {
  KeepTreeSelectionsOnBlankClicks();
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  QAbstractItemView* view = GetParam().make(&window);
  layout->addWidget(view);
  auto* labels = new LabelEditor(view);
  window.resize(500, 300);
  hand::activate(&window);
  const QModelIndex beta = view->model()->index(1, 0);
  hand::click(view, beta);
  ASSERT_TRUE(view->hasFocus());
  hand::waitPastDoubleClick();
  ASSERT_FALSE(labels->editing()) << "the click that selected beta starts nothing";

  QWidget* blank = view->viewport();
  const QPoint below(blank->width() / 2, blank->height() - 5);
  ASSERT_FALSE(view->indexAt(below).isValid()) << "the point is below the items";
  hand::clickText(view, beta);
  QTest::qWait(50);
  hand::clickAt(blank, below);
  QTest::qWait(1000);
  EXPECT_FALSE(labels->editing()) << "the click on the blank ended the click on the text";
  EXPECT_EQ(QApplication::focusWidget(), view);
  EXPECT_EQ(beta.data().toString(), "beta");
  EXPECT_TRUE(view->selectionModel()->isSelected(beta));

  hand::clickText(view, beta);
  hand::waitPastDoubleClick();
  ASSERT_TRUE(labels->editing()) << "a slow second click on the selected text renames";
  EXPECT_EQ(labels->index(), beta);
  hand::key(Qt::Key_Escape);
  EXPECT_EQ(beta.data().toString(), "beta");
}

INSTANTIATE_TEST_SUITE_P(
    Trees, BlankClickAfterText,
    testing::Values(BlankClickCase{"AnItemTree", [](QWidget* parent) { return editableItemTree(parent); }, true},
                    BlankClickCase{"ATreeControl",
                                   [](QWidget* parent) { return controlView(createTreeControlWindow(parent, 1)); },
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
