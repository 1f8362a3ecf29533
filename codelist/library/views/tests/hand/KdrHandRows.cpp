// The code-list library's rows of the HandTable: the layer pane's grid beside a tree control
// standing for the explorer's tree, worked by clicks and keys under openbox; each outcome
// read from the code-list model.

#include "../PaneHost.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/InactiveSelection.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/QtPromptPort.h"
#include "tools/testsupport/DisplayKeys.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"

#include <QApplication>
#include <QTreeWidget>

#include <fstream>

namespace {

// A code list "Roads" with the layer "Trees", current, in the layer pane; a tree beside it.
class KdrDesk : public kdrtest::PaneTest {
 public:
  // The rows make this fixture as a local object and not through the test runner, so SetUp would
  // not be called and all preparation stands in the constructor.
  KdrDesk() {
    // What the program's start-up installs for every window.
    platform::ui::DrawInactiveSelectionsGrey();
    build();
    manager->AddCodelist("Roads");
    manager->SetCurrentCodelist("Roads");
    manager->AddLayer("Trees");
    manager->AddLayer("Rivers");
    manager->SetCurrentLayer("Trees");
    // Replaces the full-window geometry from build. The tree takes x 0 to 250 and the grid starts
    // at 260, so a click on one cannot land on the other.
    layers->setGeometry(260, 0, 460, 420);
    // Comes after the layers were added, because show fills the grid from the manager.
    show(*layers);
    otherPane = new QTreeWidget(host.get());
    otherPane->setGeometry(0, 0, 250, 420);
    // clickOtherPane aims at the first item, so the tree needs at least one.
    new QTreeWidgetItem(otherPane, {QStringLiteral("Roads")});
    otherPane->show();
    hand::activate(host.get());
  }
  // TestBody is pure virtual in the test base class; the empty body is what lets a row create a
  // desk itself.
  void TestBody() override {}

  CKDRSpreadSheet& grid() { return layers->Sheet(); }
  QWidget* window() { return host.get(); }
  kdrtest::RecordingTree& codelistTree() { return *tree; }
  // Columns and rows count from 1 as in the sheet, the Qt model from 0: cell(2, 1), the name of
  // the first layer, is model row 0, column 1. This hides the fixture's cell, which returns a
  // text.
  QModelIndex cell(long col, long row) { return grid().model()->index(static_cast<int>(row - 1), static_cast<int>(col - 1)); }
  void clickOtherPane() { hand::click(otherPane, otherPane->model()->index(0, 0)); }
  std::vector<std::string> layerNames() {
    std::vector<std::string> names;
    for (unsigned i = 0; i < manager->GetCountOfLayer(); ++i) names.push_back(manager->GetLayer(i));
    return names;
  }

  QTreeWidget* otherPane = nullptr;
};

// Roads saved in the code-list folder, loaded again and changed; then another program
// rewrote its file.
class KdrStorageDesk : public kdrtest::StorageTest {
 public:
  KdrStorageDesk() {
    auto writer = newManager();
    writer->AddCodelist("Roads");
    writer->SetCurrentCodelist("Roads");
    writer->AddLayer("L1");
    saveCurrentInFolder(*writer);
    // A second manager reads the list back from its file, so it holds the file as it was before
    // the other program's write.
    manager = newManager();
    manager->LoadAllCodelist(true);
    manager->SetCurrentCodelist("Roads");
    // Gives the loaded list an unsaved change, so that Save has something to write.
    manager->AddLayer("L2");
    clock_.advanceMs(86400000);
    // The temporary stream is closed at the end of this statement, so the foreign bytes are on
    // disk before a row calls Save.
    std::ofstream(nativeFile("Roads.crf"), std::ios::binary | std::ios::trunc) << "another program's bytes";
  }
  void TestBody() override {}
  std::string fileBytes() { return kdrtest::readBytes(nativeFile("Roads.crf")); }

  // Declared in the derived class, so it is destroyed before the storage fixture whose files it
  // works on.
  std::unique_ptr<CCLObjectManager> manager;
};

// The code list "Roads" saved from the code-list pane into the code-list folder, its author
// then changed to "Surveyor" and not saved; the pane shown and active in a Chinese program.
class KdrChangedListDesk : public kdrtest::PaneTest {
 public:
  KdrChangedListDesk() {
    // Set before build so that the panes are already made in Chinese.
    platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
    build();
    show(*codelists);
    type(*codelists, 2, 1, "Roads");
    // Lives only as long as the constructor. No script answers file dialogs afterwards, which is
    // enough because the list then has its file and a later save needs no dialog.
    kdrtest::FileDialogScripts dialogs;
    dialogs.choose(nativeFile("Roads.crf"));
    codelists->RunCommand(57603);
    // Column 3 is the author. Typed after the save, it leaves the stored list changed, which is
    // what brings up the close question.
    type(*codelists, 3, 1, "Surveyor");
    hand::activate(host.get());
  }
  // The language is shared by the whole process, so it is put back to English for the rows that
  // follow.
  ~KdrChangedListDesk() override { platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English); }
  void TestBody() override {}
  // The pane's close question, as closing its window asks it.
  bool canClose() { return codelists->CanCloseWindow(); }
  // Whether the file of Roads holds the author "Surveyor".
  bool savedWithTheNewAuthor() const { return dump("Roads.crf").find("Surveyor") != std::string::npos; }
};

// A row gives its name, the starting state, the action, the expected outcome and the function that
// plays it. Every function makes its own desk, so rows do not depend on each other's order.
std::vector<hand::Row> kdrRows() {
  return {
      {"LayerGridClickFromTheTreeThenALetter", "the layer pane's grid, the tree focused",
       "one click on \"Trees\" in the grid, \"z\" typed, Return",
       "the click opened no editor; the letter typed into the cell that is not being edited replaces its text, "
       "and Return ends that edit: the layer is renamed z, as a spreadsheet grid does",
       [] {
         KdrDesk desk;
         // The focus has to be in the tree first: the click on the grid then only brings the focus
         // over and opens no editor.
         desk.clickOtherPane();
         ASSERT_TRUE(desk.otherPane->hasFocus());
         hand::click(&desk.grid(), desk.cell(2, 1));
         EXPECT_FALSE(desk.grid().GetEditMode()) << "a click that brought the focus opens no editor";
         hand::type("z");
         ASSERT_TRUE(desk.grid().GetEditMode()) << "the letter started an edit of Trees";
         hand::key(Qt::Key_Return);
         EXPECT_FALSE(desk.grid().GetEditMode());
         EXPECT_EQ(desk.layerNames(), (std::vector<std::string>{"z", "Rivers"}));
       }},
      {"LayerGridTypedNameThenAClickOnTheTree", "the layer pane's grid, the name of Rivers edited",
       "\"Water\" typed, then a click on the tree", "the value typed is kept: the layers are Trees and Water",
       [] {
         KdrDesk desk;
         // The first click brings the focus to the grid and makes the cell current, the second
         // opens its editor.
         hand::click(&desk.grid(), desk.cell(2, 2));
         hand::click(&desk.grid(), desk.cell(2, 2));
         ASSERT_TRUE(desk.grid().GetEditMode());
         hand::type("Water");
         // No Return is sent: losing the focus alone has to end the edit and store Water in place
         // of Rivers.
         desk.clickOtherPane();
         EXPECT_FALSE(desk.grid().GetEditMode());
         EXPECT_EQ(desk.layerNames(), (std::vector<std::string>{"Trees", "Water"}));
       }},
      {"LayerGridEmptyRowTypedName", "the layer pane's grid, the name of Trees edited",
       "a click on the empty last row's name, \"Water\" typed, Return",
       "a new layer Water; Trees keeps its name",
       [] {
         KdrDesk desk;
         hand::click(&desk.grid(), desk.cell(2, 1));
         hand::click(&desk.grid(), desk.cell(2, 1));
         ASSERT_TRUE(desk.grid().GetEditMode());
         // With two layers the empty row is row 3. The template of build allows three layers, so
         // Water still fits. Nothing was typed into Trees, so leaving its editor changes nothing.
         hand::click(&desk.grid(), desk.cell(2, 3));
         hand::type("Water");
         hand::key(Qt::Key_Return);
         EXPECT_EQ(desk.layerNames(), (std::vector<std::string>{"Trees", "Rivers", "Water"}));
       }},
      {"LayerGridTypingThenAltLetter", "the layer pane's grid, the name of Rivers edited",
       "\"Lakes\" typed, then Alt+F", "the edit ends with the value typed: the layers are Trees and Lakes",
       [] {
         KdrDesk desk;
         hand::click(&desk.grid(), desk.cell(2, 2));
         hand::click(&desk.grid(), desk.cell(2, 2));
         ASSERT_TRUE(desk.grid().GetEditMode()) << "a click in the focused grid edits the cell it addressed";
         hand::type("Lakes");
         hand::key(Qt::Key_F, Qt::AltModifier);
         EXPECT_FALSE(desk.grid().GetEditMode());
         // Moving on to another cell must neither undo the stored name nor write Lakes into Trees.
         hand::click(&desk.grid(), desk.cell(2, 1));
         EXPECT_EQ(desk.layerNames(), (std::vector<std::string>{"Trees", "Lakes"}));
       }},
      {"LayerGridEditEndedByAnotherWindow", "the layer pane's grid, the name of Rivers edited, \"Lakes\" typed",
       "another program's window to the front, the grid's window back, Down",
       "the edit ended with the value typed, and the keys went to the grid (not to the tree before it): Down makes "
       "the empty row current, the layers are Trees and Lakes",
       [] {
         KdrDesk desk;
         // The tree stands before the grid in the window, as the explorer's does.
         QWidget::setTabOrder(desk.otherPane, &desk.grid());
         hand::click(&desk.grid(), desk.cell(2, 2));
         hand::click(&desk.grid(), desk.cell(2, 2));
         ASSERT_TRUE(desk.grid().GetEditMode());
         hand::type("Lakes");
         ASSERT_TRUE(hand::awayAndBack(desk.window()));
         EXPECT_FALSE(desk.grid().GetEditMode());
         EXPECT_EQ(&desk.grid(), QApplication::focusWidget());
         // The edit was in row 2, so Down reaches row 3, the empty one, only if the keys really go
         // to the grid again.
         hand::key(Qt::Key_Down);
         EXPECT_EQ(3, desk.grid().GetActiveRow());
         EXPECT_EQ(desk.layerNames(), (std::vector<std::string>{"Trees", "Lakes"}));
       }},
      {"TreeAndGridShowThePaneWithTheFocus", "the code-list tree (its selection shown always) and the layer grid",
       "a click on Trees in the grid, then on Roads in the tree",
       "the pane with the focus draws its selection unlike the other's", [] {
         KdrDesk desk;
         QTreeWidget& tree = desk.codelistTree().GetTreeCtrl();
         desk.codelistTree().setGeometry(0, 0, 250, 420);
         desk.otherPane->hide();
         desk.codelistTree().show();
         desk.codelistTree().ShowSelectionAlways(true);
         auto* roads = new QTreeWidgetItem(&tree, {QStringLiteral("Roads")});
         // Gives the tree a selection to draw before the focus goes to the grid.
         tree.setCurrentItem(roads);
         const QModelIndex treeItem = tree.model()->index(0, 0);
         hand::click(&desk.grid(), desk.cell(2, 1));
         // Taken while the grid has the focus and kept, so that the last check can compare the
         // same cell with and without it.
         const QColor gridFocused = hand::drawnSelection(&desk.grid(), desk.cell(2, 1));
         EXPECT_TRUE(hand::unlike(gridFocused, hand::drawnSelection(&tree, treeItem)))
             << "the tree without the focus draws its selection grey";
         hand::click(&tree, treeItem);
         EXPECT_TRUE(hand::unlike(hand::drawnSelection(&tree, treeItem), hand::drawnSelection(&desk.grid(), desk.cell(2, 1))));
         EXPECT_TRUE(hand::unlike(hand::drawnSelection(&desk.grid(), desk.cell(2, 1)), gridFocused))
             << "the grid's selection is drawn grey once the focus left it";
       }},
      {"SaveOverAFileAnotherProgramChanged", "a code list whose file another program rewrote since it was read",
       "Save, then Enter on the question whether to replace that file",
       "the question the library asks of its own keeps the other program's file on Enter", [] {
         KdrStorageDesk desk;
         // Shows questions as real message boxes, which the row can answer by key, in place of the
         // scripted answers.
         platform::ui::QtPromptPort port;
         QWidget window;
         window.resize(300, 200);
         hand::activate(&window);
         // Has to be in place before the save, which waits inside the question until the box is
         // closed.
         hand::NextBox box([](QMessageBox& shown) { hand::pressOn(shown, Qt::Key_Return); });
         try {
           desk.manager->SaveCurrentCodelist();
         } catch (const CCLObjectException&) {
         }
         EXPECT_TRUE(box.shown());
         EXPECT_EQ("another program's bytes", desk.fileBytes());
       }},
      {"CloseQuestionOfAChangedListInTheChineseProgram", "the question before a changed code list's window closes, "
       "in the Chinese program",
       "Enter on the keyboard, through the X server, once the question is the active window",
       "the question reads in the program's language, and Enter (Yes, the answer that keeps the change) saves: the "
       "file read back holds the new author", [] {
         KdrChangedListDesk desk;
         // Makes sure the author is not in the file yet; otherwise finding it at the end would
         // prove nothing.
         ASSERT_FALSE(desk.savedWithTheNewAuthor());
         platform::ui::QtPromptPort port;
         bool pressed = false;
         hand::NextBox box([&pressed](QMessageBox& shown) {
           // A box the key did not end is closed after a while, and the row fails.
           QTimer::singleShot(10000, &shown, [&shown] { shown.reject(); });
           // The key goes through the display to whichever window is active there, so the box is
           // given up to 5 seconds to become active. If it does not, no key is sent and pressed
           // stays false.
           pressed = QTest::qWaitFor([&shown] { return QApplication::activeWindow() == &shown; }, 5000) &&
                     testsupport::pressOnDisplay(Qt::Key_Return);
         });
         // Returns only after the box is closed. True alone is not enough, since No would also let
         // the window close; the file read at the end tells the two apart.
         EXPECT_TRUE(desk.canClose());
         EXPECT_TRUE(box.shown());
         EXPECT_TRUE(pressed) << "the display did not take the key";
         EXPECT_EQ(box.text().toStdString(), "要保存改变的代码块吗？");
         EXPECT_TRUE(desk.savedWithTheNewAuthor());
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(Kdr, kdrRows);
