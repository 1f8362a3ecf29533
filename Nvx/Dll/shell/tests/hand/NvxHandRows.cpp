// Nvx220's rows of the HandTable: the folder tree of Choose Location and the explorer pages,
// and the drive view, their labels edited by the hand under openbox; each outcome read from
// the disk and from the tree.

#include "../FolderTreeFixture.h"

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/views/NvxDriveView.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/QtPromptPort.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// The folder tree showing C:\Data with the folders "keep1" and "data" besides "Sub".
class FolderTreeDesk : public FolderTreeFixture {
 public:
  // The two folders are on disk before ShowData() runs, so the tree can show them, and data is set
  // before indexOf() or child() looks anything up below it. Showing, activating and focusing come
  // last, because the hand's keys go to whatever widget has the focus.
  FolderTreeDesk() {
    for (const char* folder : {"home/Data/keep1", "home/Data/data"}) fs::create_directories(dir.path() + "/" + folder);
    data = ShowData();
    tree->show();
    hand::activate(tree.get());
    tree->setFocus();
  }
  // A gtest fixture is abstract until it has a test body; this empty one lets a row create the
  // desk as a plain local object.
  void TestBody() override {}
  QModelIndex indexOf(const std::string& label) { return IndexOf(Child(data, label)); }
  // Searches the rows in tree order for the one that carries the item. An item without a row, a
  // null one for instance, ends in an invalid index, so callers that need a row check isValid()
  // first.
  QModelIndex IndexOf(HTREEITEM item) {
    for (const QModelIndex& row : Rows())
      if (tree->ItemOfIndex(row) == item) return row;
    return {};
  }
  std::vector<QModelIndex> Rows() {
    std::vector<QModelIndex> rows;
    // A std::function rather than auto, because the lambda calls itself through the captured name.
    // A row is stored before its children, which gives the order seen on the screen. Only rows the
    // model already reports are visited; nothing is fetched or expanded on the way.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
      for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
        const QModelIndex index = tree->model()->index(r, 0, parent);
        rows.push_back(index);
        walk(index);
      }
    };
    // In Qt's models the invalid index stands for the root, so the walk starts at the top-level
    // rows.
    walk({});
    return rows;
  }
  bool onDisk(const std::string& name) const { return Exists("home/Data/" + name); }
  CNvxTreeCtrlFolders& folders() { return *tree; }
  HTREEITEM child(const std::string& label) const { return Child(data, label); }

  HTREEITEM data = nullptr;
  // Takes the beeps while the desk lives, so the port that was current before gets none of them.
  CNvxBeepRecorder beeps;
  platform::prompt::ScriptedPrompt prompt;
};

// The drive view on C: holding the folders "ren1" and "other", ren1 selected.
class DriveViewDesk {
 public:
  // folder() already works in the initializer list because dir is declared first. The mounts line
  // is written by a temporary stream that closes at the end of its statement, so it is on disk
  // before InsertItems() fills the view.
  DriveViewDesk() : c('C', folder("fixed")), table(dir.path() + "/mounts", folder("by-uuid")), view(7) {
    std::ofstream(dir.path() + "/mounts") << "/dev/sda1 / ext4 rw 0 0\n";
    folder("fixed/Jobs/ren1");
    folder("fixed/Jobs/other");
    view.InsertItems();
    view.resize(400, 500);
    view.show();
    hand::activate(&view);
    view.ExpandPath("C:\\Jobs\\ren1", TRUE);
    view.GetTreeWidget()->setFocus();
  }
  // Creates missing parents too and accepts a folder that exists, so "fixed/Jobs/ren1" also makes
  // "fixed/Jobs", and the second call for "other" reuses it.
  std::string folder(const std::string& name) {
    const std::string path = dir.path() + "/" + name;
    fs::create_directories(path);
    return path;
  }
  bool onDisk(const std::string& name) const { return fs::is_directory(dir.path() + "/fixed/Jobs/" + name); }
  // The index of the folder named name beside the selected one (nothing selected on the way).
  QModelIndex indexOfSibling(const std::string& name) {
    // Starts from the selected item, so the constructor's ExpandPath() must have selected "ren1";
    // its parent "Jobs" then holds both names.
    const HTREEITEM parent = view.Items().GetParentItem(view.Items().GetSelectedItem());
    for (HTREEITEM item : view.Items().Children(parent))
      if (view.Items().GetItemText(item) == name) return view.Items().IndexOf(item);
    return {};
  }

  // The order of these members matters: the drive and the mount table take their paths from dir,
  // and the view, declared last, is destroyed first, while both are still in place.
  testsupport::TempDir dir;
  platform::fs::ScopedDrive c;
  platform::fs::ScopedMountTable table;
  platform::prompt::ScriptedPrompt prompt;
  CNvxDriveView view;
};

// Closes the pop-up menu a right click opens, once it is up.
void closeTheMenuSoon() {
  // Must be called before the right click: a menu that runs its own event loop keeps the click
  // from returning, and only a timer set beforehand can then fire inside that loop.
  QTimer::singleShot(300, [] {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  });
}

// "Sub" (which holds a folder) selected in the focused folder tree; a click on its name edits
// it after the double-click time (Escape ends that edit). Then a click at where(tree, its
// row), the double-click time, "q" and a click on "data": no editor opened, "Sub" keeps its
// name.
void clickBesideTheNameOfTheCurrentFolder(const std::function<QPoint(const QTreeView&, const QRect&)>& where) {
  FolderTreeDesk desk;
  const QModelIndex sub = desk.indexOf("Sub");
  ASSERT_TRUE(sub.isValid());
  // The first click only selects. The wait keeps the next click from being joined to it as a
  // double click.
  hand::clickText(&desk.folders(), sub);
  hand::waitPastDoubleClick();
  ASSERT_EQ(desk.child("Sub"), desk.folders().Items().GetSelectedItem());
  // The control for the check below: a click on the name does open the editor, so finding none
  // later says something about the place clicked and not about a tree that ignores clicks.
  hand::clickText(&desk.folders(), sub);
  hand::waitPastDoubleClick();
  ASSERT_NE(nullptr, desk.folders().GetLabelEdit()) << "a click on the name of the current folder edits it";
  hand::key(Qt::Key_Escape);
  hand::clickAt(desk.folders().viewport(), where(desk.folders(), desk.folders().visualRect(sub)));
  hand::waitPastDoubleClick();
  EXPECT_EQ(nullptr, desk.folders().GetLabelEdit());
  // Makes a forgotten editor visible on the disk: "q" would replace the label and the click on
  // "data" would commit it, leaving a folder "q" in place of "Sub".
  hand::type("q");
  hand::clickText(&desk.folders(), desk.indexOf("data"));
  EXPECT_TRUE(desk.onDisk("Sub"));
  EXPECT_FALSE(desk.onDisk("q"));
}

// A row holds its name, the starting state, what the hand does, the expected outcome and the code
// that plays it. The bodies build their own desks, so no row sees the folders another one renamed.
std::vector<hand::Row> nvxRows() {
  return {
      {"FolderTreeClickOnTheArrowOfTheCurrentFolder", "the folder tree (Choose Location), \"Sub\" selected",
       "a click on its expand arrow, the double-click time, \"q\", a click on \"data\"",
       "no editor opened: \"Sub\" keeps its name, no folder \"q\"",
       [] {
         clickBesideTheNameOfTheCurrentFolder([](const QTreeView& tree, const QRect& row) {
           // The item's rectangle starts right of the indentation, so half an indentation to its
           // left is the middle of the arrow's column: with left at 40 and an indentation of 20, x
           // is 30.
           return QPoint(row.left() - tree.indentation() / 2, row.center().y());
         });
       }},
      {"FolderTreeClickOnTheBlankWidthOfTheCurrentFolder", "the folder tree (Choose Location), \"Sub\" selected",
       "a click on the blank width of its row, the double-click time, \"q\", a click on \"data\"",
       "no editor opened: \"Sub\" keeps its name, no folder \"q\"",
       [] {
         clickBesideTheNameOfTheCurrentFolder([](const QTreeView& tree, const QRect& row) {
           // A row may reach past the visible part, so the nearer right edge counts: a row ending
           // at 500 in a viewport 300 wide is clicked at 292.
           return QPoint(std::min(row.right(), tree.viewport()->width()) - 8, row.center().y());
         });
       }},
      {"FolderTreeF2ThenClickAnotherFolder", "the folder tree (Choose Location), \"keep1\" selected",
       "F2, \"zz\" typed, a click on \"data\"",
       "the click committed the name and left no editor: \"zz\" on disk, \"data\" selected, F2 edits \"data\"",
       [] {
         FolderTreeDesk desk;
         hand::click(&desk.folders(), desk.indexOf("keep1"));
         hand::key(Qt::Key_F2);
         ASSERT_NE(nullptr, desk.folders().GetLabelEdit());
         hand::type("zz");
         hand::click(&desk.folders(), desk.indexOf("data"));
         EXPECT_EQ(nullptr, desk.folders().GetLabelEdit()) << "no editor floats over the old place";
         EXPECT_TRUE(desk.onDisk("zz"));
         EXPECT_FALSE(desk.onDisk("keep1"));
         EXPECT_EQ(desk.child("data"), desk.folders().Items().GetSelectedItem());
         // The second F2 shows which item the tree now holds as current: the new editor must
         // contain "data", not the name just committed.
         hand::key(Qt::Key_F2);
         ASSERT_NE(nullptr, desk.folders().GetLabelEdit());
         EXPECT_EQ(QStringLiteral("data"), desk.folders().GetLabelEdit()->text());
         hand::key(Qt::Key_Escape);
       }},
      {"FolderTreeTypingThenAltLetter", "the folder tree (Choose Location), the label of \"keep1\" edited",
       "\"zz\" typed, then Alt+F", "the edit ends unchanged: \"keep1\" keeps its name",
       [] {
         FolderTreeDesk desk;
         hand::click(&desk.folders(), desk.indexOf("keep1"));
         hand::key(Qt::Key_F2);
         hand::type("zz");
         hand::key(Qt::Key_F, Qt::AltModifier);
         // An editor that had survived Alt+F would be committed by this click, as in the row
         // above, and "zz" would appear on disk.
         hand::click(&desk.folders(), desk.indexOf("data"));
         EXPECT_EQ(nullptr, desk.folders().GetLabelEdit());
         EXPECT_TRUE(desk.onDisk("keep1"));
         EXPECT_FALSE(desk.onDisk("zz"));
       }},
      {"DriveViewRenameTypedOverTheName", "the drive view, \"ren1\" selected", "Rename from its menu, \"xx\" typed, Return",
       "the label was selected: the folder is \"xx\", never \"ren1xx\"",
       [] {
         DriveViewDesk desk;
         // Sends the menu's command straight to the view, so no pop-up has to be opened and
         // steered.
         desk.view.OnCmdMsg(CNvxDriveView::ID_DRIVEVIEW_RENAME_FOLDER, 0, nullptr, nullptr);
         ASSERT_NE(nullptr, desk.view.GetEditControl());
         hand::type("xx");
         hand::key(Qt::Key_Return);
         // Lets events that Return left in the queue run before the disk is read.
         QApplication::processEvents();
         EXPECT_TRUE(desk.onDisk("xx"));
         EXPECT_FALSE(desk.onDisk("ren1xx"));
       }},
      {"DriveViewRightClickWhileEditing", "the drive view, the label of \"ren1\" edited",
       "\"xx\" typed, a right click on \"other\"", "the edit ends unchanged: \"ren1\" keeps its name",
       [] {
         DriveViewDesk desk;
         desk.view.OnCmdMsg(CNvxDriveView::ID_DRIVEVIEW_RENAME_FOLDER, 0, nullptr, nullptr);
         ASSERT_NE(nullptr, desk.view.GetEditControl());
         hand::type("xx");
         closeTheMenuSoon();
         hand::rightClick(desk.view.GetTreeWidget(), desk.indexOfSibling("other"));
         hand::waitPastDoubleClick();
         EXPECT_EQ(nullptr, desk.view.GetEditControl());
         EXPECT_TRUE(desk.onDisk("ren1"));
         EXPECT_FALSE(desk.onDisk("xx"));
       }},
      {"DriveViewDeleteQuestionEnter", "the drive view, the empty folder \"other\" selected",
       "Delete, then Enter on the question \"Delete the folder … and all its files?\"",
       "the question the library asks of its own keeps the folder on Enter", [] {
         DriveViewDesk desk;
         // Created after the desk and its scripted prompt, so that the question appears as a real
         // message box the hand can press keys on.
         platform::ui::QtPromptPort port;
         hand::click(desk.view.GetTreeWidget(), desk.indexOfSibling("other"));
         // Set up before Delete is pressed, because the question waits for its answer inside that
         // key press.
         hand::NextBox box([](QMessageBox& shown) { hand::pressOn(shown, Qt::Key_Return); });
         hand::key(Qt::Key_Delete);
         EXPECT_TRUE(box.shown());
         EXPECT_TRUE(box.text().contains(QStringLiteral("other"))) << box.text().toStdString();
         EXPECT_TRUE(desk.onDisk("other"));
       }},
      {"DriveViewDeleteQuestionCloseBox", "the drive view, the empty folder \"other\" selected",
       "Delete, then the question's close box", "the folder stays", [] {
         DriveViewDesk desk;
         platform::ui::QtPromptPort port;
         hand::click(desk.view.GetTreeWidget(), desk.indexOfSibling("other"));
         hand::NextBox box([](QMessageBox& shown) { hand::closeBox(shown); });
         // Closing the box gives no explicit answer, which has to count as a refusal just as Enter
         // does in the row above.
         hand::key(Qt::Key_Delete);
         EXPECT_TRUE(box.shown());
         EXPECT_TRUE(desk.onDisk("other"));
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(Nvx220, nvxRows);
