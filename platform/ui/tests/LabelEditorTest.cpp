// The label editor as the hand meets it: in a window of two trees, the right one edited in
// place. Each case starts an edit (or tries to), acts as a user would, and reads the
// outcome from the model: the label as it was unless the user typed and committed it.

#include "platform/ui/LabelEditor.h"
#include "tools/testsupport/Hand.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::ui::LabelEditor;

QTreeWidgetItem* addItem(QTreeWidget* tree, const QString& text) {
  auto* item = new QTreeWidgetItem(tree, {text});
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  return item;
}

// A tree that counts the ends of edits it hears (its own closeEditor, however reached).
class EditedTree : public QTreeWidget {
 public:
  int ends = 0;

 protected:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    ++ends;
    QTreeWidget::closeEditor(editor, hint);
  }
};

// A main window with a menu bar, a left tree and a right tree whose labels are edited; alpha
// holds a folded child.
struct TwoTrees {
  explicit TwoTrees(LabelEditor::Options options = {}) {
    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    left = new QTreeWidget;
    right = new EditedTree;
    for (QTreeWidget* tree : {left, static_cast<QTreeWidget*>(right)}) {
      tree->setHeaderHidden(true);
      layout->addWidget(tree);
    }
    addItem(left, "jobs");
    alpha = addItem(right, "alpha");
    new QTreeWidgetItem(alpha, {QStringLiteral("alpha1")});
    beta = addItem(right, "beta");
    labels = new LabelEditor(right, options);
    menu = window.menuBar()->addMenu("&Options");
    menu->addAction("&Settings");
    window.setCentralWidget(central);
    window.resize(500, 300);
    hand::activate(&window);
    right->setCurrentItem(alpha);
    right->setFocus();
  }
  QModelIndex indexOf(QTreeWidgetItem* item) const { return right->indexFromItem(item); }
  void startOnAlpha() {
    ASSERT_TRUE(labels->edit(indexOf(alpha)));
    ASSERT_TRUE(labels->editing());
  }

  QMainWindow window;
  QTreeWidget* left = nullptr;
  EditedTree* right = nullptr;
  QTreeWidgetItem* alpha = nullptr;
  QTreeWidgetItem* beta = nullptr;
  LabelEditor* labels = nullptr;
  QMenu* menu = nullptr;
};

class LabelEditorTest : public ::testing::Test {
 protected:
  TwoTrees trees;
};

TEST_F(LabelEditorTest, F2EditsTheCurrentItemWithItsTextSelectedAndReturnCommits) {
  hand::key(Qt::Key_F2);
  ASSERT_TRUE(trees.labels->editing());
  auto* line = qobject_cast<QLineEdit*>(trees.labels->editor());
  ASSERT_NE(nullptr, line);
  EXPECT_EQ("alpha", line->selectedText()) << "the label is selected: the first letter replaces it";
  hand::type("gamma");
  hand::key(Qt::Key_Return);
  EXPECT_FALSE(trees.labels->editing());
  EXPECT_EQ("gamma", trees.alpha->text(0));
  EXPECT_EQ(trees.right, QApplication::focusWidget()) << "the focus is back on the tree";
}

TEST_F(LabelEditorTest, AClickOnTheTextOfTheCurrentItemOfTheFocusedTreeEditsItOnceTheDoubleClickTimeHasPassed) {
  hand::clickText(trees.right, trees.indexOf(trees.alpha));
  EXPECT_FALSE(trees.labels->editing()) << "a double click may still come";
  EXPECT_TRUE(trees.labels->clickPending());
  hand::waitPastDoubleClick();
  ASSERT_TRUE(trees.labels->editing());
  EXPECT_EQ(trees.indexOf(trees.alpha), trees.labels->index());
}

// A tree that renames from its label in its own commitData, as the suite's trees do, and tells
// a refusal in a box there.
class TreeThatTellsInABox : public QTreeWidget {
 public:
  std::function<void()> renaming;

 protected:
  void commitData(QWidget* editor) override {
    if (renaming) renaming();
    QTreeWidget::commitData(editor);
  }
};

// The box a commit shows takes the focus out of the editor while the edit ends: the label is
// committed once, so the rename is tried once and its refusal told once.
TEST(LabelEditorBox, ABoxTheCommitShowsCommitsNothingMore) {
  QMainWindow window;
  auto* tree = new TreeThatTellsInABox;
  tree->setHeaderHidden(true);
  QTreeWidgetItem* alpha = addItem(tree, "alpha");
  auto* labels = new LabelEditor(tree);
  window.setCentralWidget(tree);
  window.resize(300, 200);
  ASSERT_TRUE(hand::activate(&window));
  tree->setCurrentItem(alpha);
  tree->setFocus();
  QDialog box(&window);
  auto* ok = new QPushButton("OK", &box);
  int commits = 0;
  tree->renaming = [&] {
    if (++commits > 1) return;
    hand::activate(&box);
    ok->setFocus();
    QApplication::processEvents();
    box.hide();
  };
  ASSERT_TRUE(labels->edit(tree->indexFromItem(alpha)));
  hand::type("gamma");
  hand::key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(commits, 1) << "the label was committed again when the box took the focus";
  EXPECT_FALSE(labels->editing());
  EXPECT_EQ("gamma", alpha->text(0));
}

// Clicks that start nothing: the label stays, and a letter typed after them is no new name.
struct NoStart {
  const char* name;
  std::function<void(TwoTrees&)> hand;
};

class ClicksThatStartNothing : public ::testing::TestWithParam<NoStart> {};

TEST_P(ClicksThatStartNothing, LeaveTheLabelAsItWas) {
  TwoTrees trees;
  GetParam().hand(trees);
  hand::waitPastDoubleClick();
  EXPECT_FALSE(trees.labels->editing());
  hand::type("x");
  hand::key(Qt::Key_Return);
  EXPECT_EQ("alpha", trees.alpha->text(0));
}

INSTANTIATE_TEST_SUITE_P(
    Hands, ClicksThatStartNothing,
    ::testing::Values(
        NoStart{"AClickFromTheOtherPane",
                [](TwoTrees& t) {
                  t.left->setFocus();
                  hand::click(t.right, t.indexOf(t.alpha));
                }},
        NoStart{"ADoubleClick", [](TwoTrees& t) { hand::doubleClick(t.right, t.indexOf(t.alpha)); }},
        NoStart{"AClickOnAnItemNotCurrent", [](TwoTrees& t) { hand::click(t.right, t.indexOf(t.beta)); }},
        NoStart{"AControlClick",
                [](TwoTrees& t) { hand::click(t.right, t.indexOf(t.alpha), Qt::ControlModifier); }},
        NoStart{"AClickOnTheBlankWidthOfTheCurrentRow",
                [](TwoTrees& t) {
                  const QRect row = t.right->visualRect(t.indexOf(t.alpha));
                  hand::clickAt(t.right->viewport(), QPoint(row.right() - 10, row.center().y()));
                }},
        NoStart{"AClickOnTheExpandArrowOfTheCurrentItem",
                [](TwoTrees& t) {
                  const QRect row = t.right->visualRect(t.indexOf(t.alpha));
                  hand::clickAt(t.right->viewport(), QPoint(row.left() - t.right->indentation() / 2, row.center().y()));
                  t.right->collapseAll();
                }}),
    [](const ::testing::TestParamInfo<NoStart>& info) { return std::string(info.param.name); });

// Hands that end a running edit, after "xyz" was typed into it: what a renamed label and
// what a data cell become.
struct Ending {
  const char* name;
  std::function<void(TwoTrees&)> hand;
  const char* renamed;
  const char* dataCell;
};

class HandsThatEndAnEdit : public ::testing::TestWithParam<Ending> {};

TEST_P(HandsThatEndAnEdit, ARenameCommitsOnlyOnReturnOrAClickInsideADataCellAlsoWhenLeft) {
  for (const bool dataCells : {false, true}) {
    SCOPED_TRACE(dataCells ? "a data cell" : "a rename");
    TwoTrees trees({.dataCells = dataCells});
    trees.startOnAlpha();
    hand::type("xyz");
    GetParam().hand(trees);
    EXPECT_FALSE(trees.labels->editing()) << "no editor is left floating";
    EXPECT_EQ(1, trees.right->ends) << "the tree heard the end of the edit once";
    EXPECT_EQ(QString::fromUtf8(dataCells ? GetParam().dataCell : GetParam().renamed), trees.alpha->text(0));
    EXPECT_TRUE(trees.right->findChildren<QLineEdit*>().isEmpty() ||
                !trees.right->findChildren<QLineEdit*>().front()->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hands, HandsThatEndAnEdit,
    ::testing::Values(
        Ending{"Return", [](TwoTrees&) { hand::key(Qt::Key_Return); }, "xyz", "xyz"},
        Ending{"AClickOnAnotherItemOfTheSameTree", [](TwoTrees& t) { hand::click(t.right, t.indexOf(t.beta)); },
               "xyz", "xyz"},
        Ending{"Escape", [](TwoTrees&) { hand::key(Qt::Key_Escape); }, "alpha", "alpha"},
        Ending{"AltAlone", [](TwoTrees&) { hand::alt(); }, "alpha", "xyz"},
        Ending{"AltAndALetter", [](TwoTrees&) { hand::key(Qt::Key_O, Qt::AltModifier); }, "alpha", "xyz"},
        Ending{"ARightClickInTheTree", [](TwoTrees& t) { hand::rightClick(t.right, t.indexOf(t.beta)); }, "alpha",
               "xyz"},
        Ending{"AContextMenuOnTheEditor",
               [](TwoTrees& t) {
                 QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(2, 2), QPoint(2, 2));
                 QApplication::sendEvent(t.labels->editor(), &menu);
               },
               "alpha", "xyz"},
        Ending{"AClickInTheOtherPane", [](TwoTrees& t) { hand::click(t.left, t.left->model()->index(0, 0)); },
               "alpha", "xyz"},
        Ending{"AMenuOpened",
               [](TwoTrees& t) {
                 t.menu->popup(t.window.mapToGlobal(QPoint(10, 10)));
                 QTest::qWait(50);
                 t.menu->close();
               },
               "alpha", "xyz"},
        Ending{"AnotherWindowActivated",
               [](TwoTrees&) {
                 QWidget other;
                 other.resize(100, 100);
                 hand::activate(&other);
               },
               "alpha", "xyz"},
        Ending{"TheWindowClosed", [](TwoTrees& t) { t.window.close(); }, "alpha", "xyz"}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// Hands that take the window away from a running edit, after "xyz" was typed into it: the
// edit ends unchanged, and once the window is active again its keys go to the tree that was
// edited, never to the window's first control.
struct WindowAway {
  const char* name;
  std::function<void(TwoTrees&)> hand;
};

class HandsThatTakeTheWindowAway : public ::testing::TestWithParam<WindowAway> {};

TEST_P(HandsThatTakeTheWindowAway, LeaveTheKeysWithTheEditedTree) {
  TwoTrees trees;
  trees.startOnAlpha();
  hand::type("xyz");
  GetParam().hand(trees);
  ASSERT_TRUE(hand::activate(&trees.window));
  EXPECT_FALSE(trees.labels->editing());
  EXPECT_EQ("alpha", trees.alpha->text(0));
  EXPECT_EQ(trees.right, QApplication::focusWidget());
  hand::key(Qt::Key_Down);
  EXPECT_EQ(trees.beta, trees.right->currentItem()) << "Down moved the edited tree's highlight";
}

INSTANTIATE_TEST_SUITE_P(
    Hands, HandsThatTakeTheWindowAway,
    ::testing::Values(WindowAway{"AnotherWindowActivated",
                                 [](TwoTrees&) {
                                   QWidget other;
                                   other.resize(100, 100);
                                   hand::activate(&other);
                                 }},
                      WindowAway{"AQuestionBoxAnswered",
                                 [](TwoTrees& t) {
                                   hand::NextBox box([](QMessageBox& shown) { hand::pressOn(shown, Qt::Key_Escape); });
                                   QMessageBox::question(&t.window, "Vexa", "Delete the folder?");
                                   EXPECT_TRUE(box.shown());
                                 }}),
    [](const ::testing::TestParamInfo<WindowAway>& info) { return std::string(info.param.name); });

TEST_F(LabelEditorTest, AnItemRemovedUnderTheEditorEndsTheEditBeforeItGoes) {
  trees.startOnAlpha();
  hand::type("xyz");
  delete trees.alpha;
  trees.alpha = nullptr;
  EXPECT_FALSE(trees.labels->editing());
  EXPECT_EQ(1, trees.right->ends) << "the view heard the end of the edit, once";
  EXPECT_EQ("beta", trees.beta->text(0));
}

TEST_F(LabelEditorTest, ReturnInAnEditorInsideADialogCommitsAndLeavesTheDialogOpen) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* tree = new QTreeWidget;
  tree->setHeaderHidden(true);
  QTreeWidgetItem* item = addItem(tree, "alpha");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(tree);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  auto* labels = new LabelEditor(tree);
  ASSERT_TRUE(hand::activate(&dialog));
  tree->setFocus();
  ASSERT_TRUE(labels->edit(tree->indexFromItem(item)));
  hand::type("omega");
  hand::key(Qt::Key_Return);
  EXPECT_EQ("omega", item->text(0));
  EXPECT_TRUE(dialog.isVisible()) << "Return named the item and pressed no button";
}

TEST_F(LabelEditorTest, ATreeDestroyedWhileItsLabelIsEditedTakesTheEditorAlong) {
  auto* tree = new QTreeWidget(&trees.window);
  QTreeWidgetItem* item = addItem(tree, "alpha");
  auto* labels = new LabelEditor(tree);
  tree->show();
  tree->setFocus();
  ASSERT_TRUE(labels->edit(tree->indexFromItem(item)));
  hand::type("x");
  delete tree;
  EXPECT_TRUE(trees.right->isVisible());
}

// What an edit running on alpha holds once the hand typed: a command that commits the
// focused data cell first is offered only for a cell whose text is no longer its item's.
struct Typing {
  const char* name;
  bool dataCells;
  const char* typed;
  bool offered;
};

class TypingIntoAnEdit : public ::testing::TestWithParam<Typing> {};

TEST_P(TypingIntoAnEdit, OffersTheCommandOnlyForADataCellTypedOtherThanItsItem) {
  TwoTrees trees({.dataCells = GetParam().dataCells});
  trees.startOnAlpha();
  hand::type(QString::fromUtf8(GetParam().typed));
  EXPECT_EQ(GetParam().offered, LabelEditor::focusedDataCellTyped());
  EXPECT_EQ(QStringLiteral("alpha"), trees.alpha->text(0)) << "asking commits nothing";
}

INSTANTIATE_TEST_SUITE_P(Cells, TypingIntoAnEdit,
                         ::testing::Values(Typing{"NothingTyped", true, "", false},
                                           Typing{"ANewValue", true, "xyz", true},
                                           Typing{"TheSameValueTypedAgain", true, "alpha", false},
                                           Typing{"ARename", false, "xyz", false}),
                         [](const ::testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

}  // namespace
