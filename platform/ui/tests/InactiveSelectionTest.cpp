// Selections as Windows draws them: in a window of two trees, each with an item selected,
// the tree with the focus draws its selection in the active colour and the other in grey;
// the colours swap with the focus, and read the same from the pixels drawn.

#include "platform/ui/InactiveSelection.h"
#include "tools/testsupport/Hand.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace platform::ui;

// Colours as the style draws them (a focused selection's shading) within a few steps.
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 && std::abs(a.blue() - b.blue()) <= 12;
}

struct TwoPanes {
  TwoPanes() {
    DrawInactiveSelectionsGrey();
    auto* layout = new QHBoxLayout(&window);
    for (QTreeWidget*& tree : trees) {
      tree = new QTreeWidget;
      tree->setHeaderHidden(true);
      for (const char* text : {"alpha", "beta"}) new QTreeWidgetItem(tree, {text});
      tree->setCurrentItem(tree->topLevelItem(1));
      layout->addWidget(tree);
    }
    window.resize(400, 200);
    hand::activate(&window);
  }
  // The colour the selected row shows on the screen, right of its text.
  QColor drawn(QTreeWidget* tree) {
    const QRect row = tree->visualItemRect(tree->topLevelItem(1));
    return tree->viewport()->grab().toImage().pixelColor(row.right() - 4, row.center().y());
  }

  QWidget window;
  QTreeWidget* trees[2] = {};
};

TEST(InactiveSelection, ThePaneWithTheFocusDrawsItsSelectionActiveAndTheOtherGrey) {
  TwoPanes panes;
  const QColor active = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  ASSERT_NE(active, InactiveSelectionColour());
  for (int focused : {0, 1, 0}) {
    SCOPED_TRACE(focused);
    hand::click(panes.trees[focused], panes.trees[focused]->model()->index(1, 0));
    QTreeWidget* other = panes.trees[1 - focused];
    EXPECT_EQ(SelectionColourOf(*panes.trees[focused]), active);
    EXPECT_EQ(SelectionColourOf(*other), InactiveSelectionColour());
    EXPECT_TRUE(near(panes.drawn(panes.trees[focused]), active)) << panes.drawn(panes.trees[focused]).name().toStdString();
    EXPECT_TRUE(near(panes.drawn(other), InactiveSelectionColour()))
        << "the pane without the focus draws it grey, not " << panes.drawn(other).name().toStdString();
  }
}

TEST(InactiveSelection, AViewShownWithoutTheFocusDrawsGreyAtOnceAndAPopUpListKeepsItsOwn) {
  TwoPanes panes;
  hand::click(panes.trees[0], panes.trees[0]->model()->index(1, 0));
  auto* late = new QTreeWidget(&panes.window);
  new QTreeWidgetItem(late, {"gamma"});
  late->setCurrentItem(late->topLevelItem(0));
  late->show();
  EXPECT_EQ(SelectionColourOf(*late), InactiveSelectionColour());
  QComboBox combo(&panes.window);
  combo.addItems({"one", "two"});
  combo.show();
  combo.showPopup();
  QAbstractItemView* list = combo.view();
  EXPECT_EQ(SelectionColourOf(*list), QApplication::palette().color(QPalette::Active, QPalette::Highlight));
  combo.hidePopup();
}

}  // namespace
