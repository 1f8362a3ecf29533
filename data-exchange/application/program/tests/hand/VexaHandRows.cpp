// Vexa's rows of the HandTable: the program started as it starts, its two panes worked by
// clicks and keys under openbox, each outcome read from the disk or from the window.

#include "../VexaProgram.h"

#include "data-exchange/application/explorer/DriveTree.h"
#include "platform/ui/QtPromptPort.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Vexa on a C: drive holding the folders "many", "full", "目标" and "busy" (which holds a folder),
// its frame shown and active.
class VexaDesk : public VexaProgram {
 public:
  // The folders and the settings are written before the program starts, so that its first look at
  // the drive finds them. The work is done in the constructor because each row makes the desk as a
  // plain local object, for which GoogleTest calls no SetUp.
  VexaDesk() {
    // "busy" alone gets a folder inside, which gives it an expand arrow to click on; the others
    // are empty.
    for (const char* folder : {"many", "full", "目标", "busy/inner"}) fs::create_directories(fs::path(cFolder_) / folder);
    writeIni();
    // A constructor can't leave by ASSERT, so the outcome is kept and each row asserts started()
    // before it touches the panes.
    started_ = startProgram();
    if (started_) {
      // A known size keeps the rows and the blank space beside the names within reach of the
      // clicks.
      frame_->resize(1000, 640);
      hand::activate(frame_);
    }
  }
  // GoogleTest leaves TestBody pure virtual. Without this empty body a row couldn't create the
  // desk as an object.
  void TestBody() override {}

  bool started() const { return started_; }
  using VexaProgram::left;
  using VexaProgram::pathBarOf;
  using VexaProgram::right;
  // The cast is unchecked and relies on the view's tree being a DriveTree, the class that can tell
  // which item is being edited.
  explorer::DriveTree& tree(CDriveViewEx& view) { return *static_cast<explorer::DriveTree*>(view.Tree()); }
  QModelIndex indexOf(CDriveViewEx& view, QTreeWidgetItem* node) { return tree(view).indexFromItem(node); }

  // Null when the view has no C: node.
  QTreeWidgetItem* drive(CDriveViewEx& view) { return root(view, "C:\\"); }
  // The C: folder named name in view, its drive opened by the user.
  QTreeWidgetItem* folder(CDriveViewEx& view, const QString& name) {
    QTreeWidgetItem* drive = root(view, "C:\\");
    if (drive == nullptr) return nullptr;
    // Done just for a closed drive: Right on an open node would move the highlight to its first
    // child. Once the drive is open, this method sends no input, so a row can look up a folder in
    // mid-action without disturbing the highlight, the focus or an open editor.
    if (!drive->isExpanded()) {
      hand::click(view.Tree(), indexOf(view, drive));
      // The key goes to whichever widget has the focus, which the click before it gave to this
      // tree.
      hand::key(Qt::Key_Right);
    }
    // Looks at the drive's direct children alone and compares the shown text. A name that isn't
    // there ends in the null below, which the caller has to check.
    for (int i = 0; i < drive->childCount(); ++i)
      if (drive->child(i)->text(0) == name) return drive->child(i);
    return nullptr;
  }
  // F2 in view, and the label's editor open with the keyboard's focus, as the hand sees it
  // before it types: the window system gives the focus to a window a moment after Qt asked
  // for it, and keys before that reach no editor.
  ::testing::AssertionResult editLabel(CDriveViewEx& view) {
    // F2 acts on the highlighted item of the focused pane, so a row has to click the folder first.
    hand::key(Qt::Key_F2);
    const auto focused = [&] {
      QWidget* focus = QApplication::focusWidget();
      // An open editor isn't enough, and neither is a focused line edit, which could belong to
      // another part of the window. The focused line edit must also lie inside this tree.
      return tree(view).editingItem() != nullptr && qobject_cast<QLineEdit*>(focus) != nullptr &&
             view.Tree()->isAncestorOf(focus);
    };
    // Waits up to 20 seconds while events are handled, and goes on as soon as the condition holds.
    // On failure the editor is looked at again, to tell a missing editor from a missing focus.
    if (QTest::qWaitFor(focused, 20000)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (tree(view).editingItem() == nullptr ? "F2 opened no editor"
                                                                                : "the editor never got the focus");
  }
  // Asks the disk and not the tree, so a label changed on screen alone wouldn't pass for a rename.
  // A missing name gives false.
  bool onDisk(const std::string& name) const { return fs::is_directory(fs::path(cFolder_) / name); }

  std::string runtimeHome() const { return runtime_.path(); }
  CVEXAFrame& frame() { return *frame_; }

 private:
  bool started_ = false;
};

// "busy" highlighted in the focused PC pane; a click on its name edits it after the
// double-click time (Escape ends that edit). Then a click at where(tree, its row), the
// double-click time, "q" and a click on "full": no editor opened, "busy" keeps its name.
void clickBesideTheNameOfTheCurrentFolder(const std::function<QPoint(const QTreeView&, const QRect&)>& where) {
  VexaDesk desk;
  ASSERT_TRUE(desk.started());
  QTreeWidgetItem* busy = desk.folder(desk.right(), "busy");
  ASSERT_NE(busy, nullptr);
  QTreeWidget* tree = desk.right().Tree();
  const QModelIndex index = desk.indexOf(desk.right(), busy);
  hand::clickText(tree, index);
  // Without this pause the next click would join this one as a double click and wouldn't count as
  // a click on the current name.
  hand::waitPastDoubleClick();
  ASSERT_EQ(tree->currentIndex(), index);
  hand::clickText(tree, index);
  hand::waitPastDoubleClick();
  // This is the control: it proves that a click on the name does open an editor in this run.
  // Otherwise the missing editor further down would prove nothing.
  ASSERT_NE(nullptr, desk.tree(desk.right()).editingItem()) << "a click on the name of the current folder edits it";
  hand::key(Qt::Key_Escape);
  // The row's rectangle is in the viewport's coordinates, so the click goes to the viewport and
  // not to the tree's frame around it.
  hand::clickAt(tree->viewport(), where(*tree, tree->visualRect(index)));
  hand::waitPastDoubleClick();
  EXPECT_EQ(nullptr, desk.tree(desk.right()).editingItem());
  // Had an editor opened, "q" would land in it and the click on "full" would end the edit,
  // possibly renaming the folder. The two checks on the disk would show that.
  hand::type("q");
  QTreeWidgetItem* full = desk.folder(desk.right(), "full");
  ASSERT_NE(full, nullptr);
  hand::clickText(tree, desk.indexOf(desk.right(), full));
  EXPECT_TRUE(desk.onDisk("busy"));
  EXPECT_FALSE(desk.onDisk("q"));
}

// A row gives its name, the starting state, what the hand does, the expected outcome and the
// function that plays it. Each function builds its own desk, so no row depends on the folders or
// the focus another one left.
std::vector<hand::Row> vexaRows() {
  return {
      {"PcPaneClickOnTheArrowOfTheCurrentFolder", "Vexa's PC pane, the folder \"busy\" highlighted",
       "a click on its expand arrow, the double-click time, \"q\", a click on \"full\"",
       "no editor opened: \"busy\" keeps its name, no folder \"q\"",
       [] {
         // The arrow is drawn in the indentation to the left of the item's rectangle. Half an
         // indentation back from the left edge hits its middle: with the edge at 40 and an
         // indentation of 20 the click is at x = 30.
         clickBesideTheNameOfTheCurrentFolder([](const QTreeView& tree, const QRect& row) {
           return QPoint(row.left() - tree.indentation() / 2, row.center().y());
         });
       }},
      {"PcPaneClickOnTheBlankWidthOfTheCurrentFolder", "Vexa's PC pane, the folder \"busy\" highlighted",
       "a click on the blank width of its row, the double-click time, \"q\", a click on \"full\"",
       "no editor opened: \"busy\" keeps its name, no folder \"q\"",
       [] {
         clickBesideTheNameOfTheCurrentFolder([](const QTreeView& tree, const QRect& row) {
           // The row may be wider than the visible part of the pane, so the smaller of the two
           // edges counts, less 8 pixels to stay inside. A right edge of 700 in a viewport 480
           // wide gives 472; an edge of 300 gives 292.
           return QPoint(std::min(row.right(), tree.viewport()->width()) - 8, row.center().y());
         });
       }},
      {"PcPaneClickFromTheOtherPaneThenALetter", "Vexa's PC pane, its highlighted folder \"many\"",
       "a click in the other pane, one click on \"many\", the double-click time, \"x\", a click on \"full\"",
       "no editor opened: \"many\" keeps its name, no folder \"x\"",
       [] {
         VexaDesk desk;
         ASSERT_TRUE(desk.started());
         QTreeWidgetItem* many = desk.folder(desk.right(), "many");
         ASSERT_NE(many, nullptr);
         // Makes "many" the current folder beforehand, so that the later click meets a folder that
         // is already highlighted.
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), many));
         // A port node of the instrument pane, or the pane beside its nodes.
         QTreeWidget* other = desk.left().Tree();
         if (other->topLevelItemCount() > 0)
           hand::click(other, desk.indexOf(desk.left(), other->topLevelItem(0)));
         else
           hand::clickAt(other->viewport(), QPoint(10, other->viewport()->height() - 10));
         // The row is about a click that brings the focus back, so it makes sense only if the
         // focus really left the PC pane.
         ASSERT_TRUE(other->hasFocus());
         // This single click returns the focus to the pane. Although it hits the current folder,
         // it must not count as the click that starts an edit.
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), many));
         hand::waitPastDoubleClick();
         // Typed after the double-click time, when a delayed edit would have opened and would take
         // the letter.
         hand::type("x");
         QTreeWidgetItem* full = desk.folder(desk.right(), "full");
         ASSERT_NE(full, nullptr);
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), full));
         EXPECT_EQ(nullptr, desk.tree(desk.right()).editingItem());
         EXPECT_TRUE(desk.onDisk("many"));
         EXPECT_FALSE(desk.onDisk("x"));
       }},
      {"PcPaneTypingThenAltLetter", "Vexa's PC pane, the label of \"目标\" edited (F2)", "\"xyz\" typed, Alt+O, Escape, a click on \"full\"",
       "the edit ends unchanged: \"目标\" keeps its name, no folder \"xyz\"",
       [] {
         VexaDesk desk;
         ASSERT_TRUE(desk.started());
         QTreeWidgetItem* target = desk.folder(desk.right(), QStringLiteral("目标"));
         ASSERT_NE(target, nullptr);
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), target));
         ASSERT_TRUE(desk.editLabel(desk.right()));
         hand::type("xyz");
         // Alt+O comes while the editor holds "xyz". Neither it nor the Escape after it may store
         // the typed text as the folder's name.
         hand::key(Qt::Key_O, Qt::AltModifier);
         hand::key(Qt::Key_Escape);
         QTreeWidgetItem* full = desk.folder(desk.right(), "full");
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), full));
         EXPECT_EQ(nullptr, desk.tree(desk.right()).editingItem());
         // Both names are checked: the old one must still be there, and the typed one must not
         // have appeared beside it.
         EXPECT_TRUE(desk.onDisk("目标"));
         EXPECT_FALSE(desk.onDisk("xyz"));
       }},
      {"PcPaneContextMenuWhileEditing", "Vexa's PC pane, the label of \"many\" edited (F2)",
       "\"gone\" typed, then a right click on \"full\"",
       "the edit ends unchanged: \"many\" keeps its name, no folder \"gone\"",
       [] {
         VexaDesk desk;
         ASSERT_TRUE(desk.started());
         QTreeWidgetItem* many = desk.folder(desk.right(), "many");
         ASSERT_NE(many, nullptr);
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), many));
         ASSERT_TRUE(desk.editLabel(desk.right()));
         hand::type("gone");
         // The pop-up menu the right click opens is closed again by Escape.
         QTimer::singleShot(300, [] { hand::key(Qt::Key_Escape); });
         QTreeWidgetItem* full = desk.folder(desk.right(), "full");
         // The timer is set before this click because a pop-up menu may keep the call from
         // returning until it is closed. Set afterwards, the Escape might never be sent.
         hand::rightClick(desk.right().Tree(), desk.indexOf(desk.right(), full));
         // Leaves time for an edit that the click might start late, so the check for an open
         // editor isn't made too early.
         hand::waitPastDoubleClick();
         EXPECT_EQ(nullptr, desk.tree(desk.right()).editingItem());
         EXPECT_TRUE(desk.onDisk("many"));
         EXPECT_FALSE(desk.onDisk("gone"));
       }},
      {"PathBarAfterARename", "Vexa's PC pane and its path bar, \"full\" highlighted",
       "F2, \"empty\" typed, Return", "the folder is renamed and the path bar names it by its new name",
       [] {
         VexaDesk desk;
         ASSERT_TRUE(desk.started());
         QTreeWidgetItem* full = desk.folder(desk.right(), "full");
         ASSERT_NE(full, nullptr);
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), full));
         // Checked before the rename too, so that the later value is known to be a change and not
         // a path bar that never followed the highlight.
         EXPECT_EQ("C:\\full", desk.pathBarOf(desk.right()));
         ASSERT_TRUE(desk.editLabel(desk.right()));
         hand::type("empty");
         // Return is the key that accepts the edit, unlike the endings in the neighbouring rows,
         // which have to drop the typed text.
         hand::key(Qt::Key_Return);
         EXPECT_TRUE(desk.onDisk("empty"));
         EXPECT_EQ("C:\\empty", desk.pathBarOf(desk.right()));
       }},
      {"PcPaneEditEndedByAnotherWindow", "Vexa's PC pane, the label of \"many\" edited (F2), \"qq\" typed",
       "another program's window to the front, Vexa back, Down",
       "the edit ended unchanged, and the keys went to the edited pane: Down highlights the folder below \"many\", "
       "the file filter is as it was",
       [] {
         VexaDesk desk;
         ASSERT_TRUE(desk.started());
         QTreeWidgetItem* many = desk.folder(desk.right(), "many");
         ASSERT_NE(many, nullptr);
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), many));
         ASSERT_TRUE(desk.editLabel(desk.right()));
         hand::type("qq");
         // Noted before the focus moves. If the focus came back to the filter box, Down would
         // choose another filter there, and the comparison at the end would show it.
         const QString filter = desk.frame().FilterBox()->currentText();
         ASSERT_TRUE(hand::awayAndBack(&desk.frame()));
         EXPECT_EQ(nullptr, desk.tree(desk.right()).editingItem());
         // The focus must be on the tree itself: the line edit that had it before is gone with the
         // edit.
         EXPECT_EQ(desk.right().Tree(), QApplication::focusWidget());
         hand::key(Qt::Key_Down);
         // The expected folder is asked from the tree, so the row doesn't depend on how the
         // folders are sorted.
         EXPECT_EQ(desk.right().Tree()->itemBelow(many), desk.right().Tree()->currentItem());
         EXPECT_EQ(filter, desk.frame().FilterBox()->currentText());
         EXPECT_TRUE(desk.onDisk("many"));
         EXPECT_FALSE(desk.onDisk("qq"));
       }},
      {"PcPaneEditEndedByAQuestion", "Vexa's PC pane, the label of \"many\" edited (F2), \"qq\" typed",
       "the tool bar's Delete, No on the question, Down",
       "the question ended the edit unchanged, \"many\" stays, and the keys went to the edited pane: Down "
       "highlights the folder below it, the file filter is as it was",
       [] {
         VexaDesk desk;
         ASSERT_TRUE(desk.started());
         // The question has to be a real message box for the hand to answer, so this port stays
         // alive to the end of the row. Declared after the desk, it is destroyed before it.
         platform::ui::QtPromptPort port;
         QTreeWidgetItem* many = desk.folder(desk.right(), "many");
         ASSERT_NE(many, nullptr);
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), many));
         ASSERT_TRUE(desk.editLabel(desk.right()));
         hand::type("qq");
         const QString filter = desk.frame().FilterBox()->currentText();
         // The button is known by its action's tooltip. It stays null if no button matches, which
         // the assertion below catches.
         QToolButton* remove = nullptr;
         for (QToolButton* button : desk.frame().findChildren<QToolButton*>())
           if (button->defaultAction() != nullptr && button->defaultAction()->toolTip() == QStringLiteral("Delete"))
             remove = button;
         ASSERT_NE(remove, nullptr);
         // The tool bar follows the highlighted folder while the program is idle.
         ASSERT_TRUE(QTest::qWaitFor([&] { return remove->isEnabled(); }, 20000));
         // The hand answers the question once it is the window with the focus, as the window
         // manager gives it: the edit ends as the focus leaves the pane for it.
         hand::NextBox box([](QMessageBox& shown) {
           EXPECT_TRUE(QTest::qWaitForWindowActive(&shown, 20000)) << "the question never got the focus";
           hand::pressOn(shown, Qt::Key_N);
         });
         // The box handler is in place before this click, since the question may hold the click
         // until it is answered. A click on the button also takes the path a user takes, which
         // starting the action directly would not.
         hand::clickAt(remove, remove->rect().center());
         EXPECT_TRUE(box.shown());
         // The question was the active window. The frame has to be active again before the focus
         // is checked and Down is typed.
         ASSERT_TRUE(hand::activate(&desk.frame()));
         EXPECT_EQ(nullptr, desk.tree(desk.right()).editingItem());
         EXPECT_EQ(desk.right().Tree(), QApplication::focusWidget());
         hand::key(Qt::Key_Down);
         EXPECT_EQ(desk.right().Tree()->itemBelow(many), desk.right().Tree()->currentItem());
         EXPECT_EQ(filter, desk.frame().FilterBox()->currentText());
         // Holds for two reasons at once: No was answered, and the typed "qq" was dropped.
         EXPECT_TRUE(desk.onDisk("many"));
       }},
      {"TwoPanesShowThePaneTheCommandsActOn", "Vexa's two panes, a folder highlighted in each",
       "a click in the PC pane, then one in the instrument pane",
       "the pane with the focus draws its selection unlike the other's, and it is the pane the commands act on", [] {
         VexaDesk desk;
         ASSERT_TRUE(desk.started());
         QTreeWidget* right = desk.right().Tree();
         QTreeWidget* left = desk.left().Tree();
         QTreeWidgetItem* many = desk.folder(desk.right(), "many");
         ASSERT_NE(many, nullptr);
         // The instrument pane needs a node that can be highlighted, or there would be no
         // selection to compare.
         ASSERT_GT(left->topLevelItemCount(), 0);
         // The instrument pane is clicked first and the PC pane last, so both have a selection and
         // the PC pane has the focus.
         hand::click(left, desk.indexOf(desk.left(), left->topLevelItem(0)));
         hand::click(right, desk.indexOf(desk.right(), many));
         // Kept in a variable because the same row's colour is compared with it again after the
         // focus has moved.
         const QColor focused = hand::drawnSelection(right, desk.indexOf(desk.right(), many));
         const QColor other = hand::drawnSelection(left, desk.indexOf(desk.left(), left->topLevelItem(0)));
         EXPECT_TRUE(hand::unlike(focused, other)) << focused.name().toStdString() << " and " << other.name().toStdString();
         // The look and the effect are checked together: the pane drawn as focused must also be
         // the active view, to which the commands go.
         EXPECT_EQ(desk.frame().GetActiveView(), &desk.right());
         hand::click(left, desk.indexOf(desk.left(), left->topLevelItem(0)));
         EXPECT_TRUE(hand::unlike(hand::drawnSelection(left, desk.indexOf(desk.left(), left->topLevelItem(0))),
                                  hand::drawnSelection(right, desk.indexOf(desk.right(), many))));
         // Compares the PC pane with its own earlier colour. Two panes with fixed but different
         // colours would pass the comparisons between them and fail here.
         EXPECT_TRUE(hand::unlike(hand::drawnSelection(right, desk.indexOf(desk.right(), many)), focused))
             << "the PC pane's selection is drawn grey once the focus left it";
         EXPECT_EQ(desk.frame().GetActiveView(), &desk.left());
       }},
  };
}

}  // namespace

// Hands the rows to the table under the name Vexa. It stands outside the unnamed namespace but in
// the same file, where vexaRows can still be seen.
HAND_TABLE_ROWS(Vexa, vexaRows);
