// The code-list program's rows of the HandTable: 数据 › 导入… of a long older code list, reached
// by clicks on the menu bar through the X server, the file's drive path typed into the import's
// dialog and Return; Escape on the import's progress, or the import left to its end; a list
// renamed in its property sheet by the hand, then Ctrl+S; 数据 › 属性... after a click on the
// tree's blank. Each outcome read back from the program's windows, the source's folder or the
// saved file.

#include "StorageFixture.h"
#include "codelist/application/KdrApp.h"
#include "codelist/application/KdrDoc.h"
#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrIds.h"
#include "codelist/library/conversion/tests/OlderCodelistText.h"
#include "codelist/library/dialogs/DlgImportCodelist.h"
#include "codelist/library/dialogs/PSCodelist.h"
#include "codelist/library/views/KDRExplorerView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "platform/fs/DriveMap.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/CommandTarget.h"
#include "tools/testsupport/DisplayKeys.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QTreeWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <fstream>

namespace {

constexpr long kCodes = 60000;

// Kdr started on the code list "Roads" of the code-list folder, its window active, with an
// older code list of kCodes codes, roads.cde, in a folder of its own. The suite's real clock:
// the progress shows once the import has lasted a moment.
class KdrImportDesk : public kdrtest::StorageTest {
 public:
  KdrImportDesk() {
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("");
    auto writer = newManager();
    writer->AddCodelist("Roads");
    writer->SetCurrentCodelist("Roads");
    writer->AddLayer("Trees");
    saveCurrentInFolder(*writer);
    std::filesystem::create_directories(sourceFolder());
    std::ofstream(sourceFolder() + "/roads.cde", std::ios::binary) << clctest::olderCodelistText(kCodes);
    started_ = app_.InitInstance({nativeFile("Roads.crf")}, orvik::CApplicationInfo{"/opt/suite/Kdr", "Terrak\\Gradia"});
    if (started_) hand::activate(app_.MainFrame());
    QTest::qWait(200);
  }
  ~KdrImportDesk() override {
    if (CMainFrame* frame = app_.MainFrame()) frame->close();
  }
  void TestBody() override {}

  bool started() const { return started_ && app_.MainFrame() != nullptr; }
  // The texts of the boxes the program showed.
  std::vector<std::string> boxes() const {
    std::vector<std::string> texts;
    for (const platform::prompt::Message& box : prompt_.shown()) texts.push_back(box.text);
    return texts;
  }
  CMainFrame& frame() { return *app_.MainFrame(); }
  // The tree of the active code-list window.
  QTreeWidget* tree() {
    auto* child = dynamic_cast<CChildFrame*>(frame().MdiArea()->activeSubWindow());
    CKDRTreeView* view = child != nullptr ? child->FrameTreeView() : nullptr;
    return view != nullptr ? &view->GetTreeCtrl() : nullptr;
  }
  std::string sourceFolder() const { return folder_.path() + "/older"; }
  // The source as the user types it: by its drive path.
  std::string sourceDrivePath() const { return platform::fs::nativeToDrive(sourceFolder() + "/roads.cde"); }
  std::vector<std::string> sourceFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sourceFolder())) names.push_back(entry.path().filename());
    return names;
  }

  // Each code-list window's list: its name and the number of its codes over all its layers.
  std::vector<std::pair<std::string, unsigned>> shownLists() {
    std::vector<std::pair<std::string, unsigned>> lists;
    for (QMdiSubWindow* window : frame().MdiArea()->subWindowList()) {
      auto* child = dynamic_cast<platform::ui::ChildFrame*>(window);
      auto* document = child != nullptr && child->GetActiveView() != nullptr
                           ? dynamic_cast<CKDRNeskDoc*>(child->GetActiveView()->GetDocument())
                           : nullptr;
      CKDRExplorerView* explorer = document != nullptr ? document->ExplorerView() : nullptr;
      if (explorer == nullptr) continue;
      CCLObjectManager& manager = explorer->GetCLObjectManager();
      unsigned codes = 0;
      for (unsigned i = 0; i < manager.GetCountOfLayer(); ++i) {
        manager.SetCurrentLayer(manager.GetLayer(i));
        codes += manager.GetCountOfCode();
      }
      lists.emplace_back(manager.GetCurrentCodelist(), codes);
    }
    return lists;
  }

 private:
  platform::process::RealClock realClock_;
  platform::process::ScopedClock scopedRealClock_{realClock_};
  CKDRNeskApp app_;
  bool started_ = false;
};

// What the hand reached in the 数据 menu.
struct DataMenuHand {
  bool entryClicked = false;
  bool ended = false;
};

// A click on 数据 in the menu bar, then one on the entry id of the menu it opens, through the X
// server; every later step, each 50 ms, is step's. The command runs inside this wait (its
// windows in loops of their own): it has ended once answered holds and no dialog or menu is
// left, or timeoutMs has passed. A hand that found no way leaves nothing open behind the row.
DataMenuHand fromTheDataMenu(CMainFrame& frame, int id, const std::function<void()>& step,
                             const std::function<bool()>& answered, int timeoutMs) {
  DataMenuHand reached;
  QAction* data = nullptr;
  for (QAction* top : frame.menuBar()->actions())
    if (top->text() == QString::fromUtf8("数据")) data = top;
  if (data == nullptr) {
    ADD_FAILURE() << "no 数据 in the menu bar";
    return reached;
  }
  // As a user does, 数据 is clicked again where its menu has not opened a while after a click
  // (a first click the window manager took for the window's activation).
  const auto clickData = [&] {
    return testsupport::clickOnDisplay(frame.menuBar(), frame.menuBar()->actionGeometry(data).center());
  };
  QElapsedTimer sinceDataClicked;
  QTimer hand;
  QObject::connect(&hand, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu != nullptr && !reached.entryClicked) {
      for (QAction* entry : menu->actions())
        if (entry->data().toInt() == id)
          reached.entryClicked = testsupport::clickOnDisplay(menu, menu->actionGeometry(entry).center());
      return;
    }
    if (menu == nullptr && !reached.entryClicked && QApplication::activeModalWidget() == nullptr &&
        sinceDataClicked.elapsed() > 2000) {
      clickData();
      sinceDataClicked.restart();
      return;
    }
    step();
  });
  hand.start(50);
  clickData();
  sinceDataClicked.start();
  const auto ended = [&answered] {
    return answered() && QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr;
  };
  reached.ended = QTest::qWaitFor(ended, timeoutMs);
  hand.stop();
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  QTest::qWait(200);
  return reached;
}

// The hand at 数据 › 导入…: a click on the blank of the right pane, one on 数据 in the menu bar,
// one on 导入… in its menu, the source's drive path typed into the import's dialog and Return, all
// through the X server; then, on the import's progress once it is the active window, Escape
// when escape is set. Every step waits for the window it needs to be the active one.
struct ImportByHand {
  int progressShown = 0;
  QString progressLabel;
  bool escaped = false;
  bool importClicked = false;
  bool dialogAnswered = false;

  void run(KdrImportDesk& desk, bool escape) {
    CMainFrame& frame = desk.frame();
    QTreeWidget* tree = desk.tree();
    ASSERT_NE(tree, nullptr) << "no code-list window";
    // A click on the blank below the right pane's rows makes that pane the active one, where
    // nothing is selected: 数据 then offers 导入….
    QMdiSubWindow* window = frame.MdiArea()->activeSubWindow();
    ASSERT_TRUE(testsupport::clickOnDisplay(window, {window->width() * 3 / 4, window->height() - 20}));
    const auto inRightPane = [window, tree] {
      QWidget* focus = QApplication::focusWidget();
      return focus != nullptr && window->isAncestorOf(focus) && focus != tree && !tree->isAncestorOf(focus);
    };
    ASSERT_TRUE(QTest::qWaitFor(inRightPane, 5000)) << "the click did not reach the right pane";
    const auto step = [&] {
      auto* dialog = qobject_cast<CDlgImportCodelist*>(QApplication::activeWindow());
      if (dialog != nullptr && !dialogAnswered) {
        dialogAnswered = testsupport::typeOnDisplay(QString::fromStdString(desk.sourceDrivePath())) &&
                         testsupport::pressOnDisplay(Qt::Key_Return);
        return;
      }
      auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeWindow());
      if (progress != nullptr && progress->isVisible()) {
        if (progressShown++ > 0) return;
        progressLabel = progress->labelText();
        if (escape) escaped = testsupport::pressOnDisplay(Qt::Key_Escape);
      }
    };
    const DataMenuHand reached = fromTheDataMenu(frame, kdrapp::ID_IMPORT, step, [this] { return dialogAnswered; }, 120000);
    importClicked = reached.entryClicked;
    EXPECT_TRUE(reached.ended) << "the import did not end";
  }
};

// The hand renames the list Roads: a click on its tree item, one on 数据 in the menu bar and
// one on 属性..., the name field of the list's sheet clicked, its text marked with Home and
// Shift+End, the new name typed and OK clicked, all through the X server.
struct RenameByHand {
  bool propertiesClicked = false;
  bool sheetAnswered = false;

  void run(KdrImportDesk& desk, const QString& name) {
    QTreeWidget* tree = desk.tree();
    ASSERT_NE(tree, nullptr) << "no code-list window";
    ASSERT_GT(tree->topLevelItemCount(), 0);
    QTreeWidgetItem* list = tree->topLevelItem(0);
    ASSERT_TRUE(testsupport::clickOnDisplay(tree->viewport(), tree->visualItemRect(list).center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->currentItem() == list && tree->hasFocus(); }, 5000))
        << "the click did not select the list in the tree";
    const auto step = [&] {
      auto* sheet = qobject_cast<CPSCodelist*>(QApplication::activeWindow());
      if (sheet == nullptr || sheetAnswered) return;
      auto* field = qobject_cast<QLineEdit*>(sheet->GetPPCodelistGeneral().GetDlgItem(CPPCodelistGeneral::IDC_NAME));
      if (field == nullptr) return;
      // As a user looks at the field between keys: each key is pressed once the one before
      // has shown, and OK is clicked once the field reads the new name.
      sheetAnswered = testsupport::clickOnDisplay(field, field->rect().center()) &&
                      QTest::qWaitFor([field] { return field->hasFocus(); }, 5000) &&
                      testsupport::pressOnDisplay(Qt::Key_Home) &&
                      QTest::qWaitFor([field] { return field->cursorPosition() == 0 && !field->hasSelectedText(); }, 5000) &&
                      testsupport::pressOnDisplay(Qt::Key_End, Qt::ShiftModifier) &&
                      QTest::qWaitFor([field] { return field->selectedText() == field->text(); }, 5000) &&
                      testsupport::typeOnDisplay(name) &&
                      QTest::qWaitFor([field, name] { return field->text() == name; }, 5000) &&
                      testsupport::clickOnDisplay(sheet->OkButton(), sheet->OkButton()->rect().center());
    };
    const DataMenuHand reached =
        fromTheDataMenu(desk.frame(), kdrapp::ID_CODELIST_PROPERTIES, step, [this] { return sheetAnswered; }, 20000);
    propertiesClicked = reached.entryClicked;
    EXPECT_TRUE(reached.ended) << "the rename did not end";
  }
};

// The hand selects the list Roads in the tree, clicks the blank below the tree's items, then
// 数据 › 属性..., all through the X server; the sheet that opens is read and left with Escape.
struct PropertiesAfterTheTreesBlank {
  bool listShownSelected = false;  // after the click on the blank
  bool propertiesClicked = false;
  QString sheetName;  // the name field of the sheet that opened

  void run(KdrImportDesk& desk) {
    QTreeWidget* tree = desk.tree();
    ASSERT_NE(tree, nullptr) << "no code-list window";
    ASSERT_GT(tree->topLevelItemCount(), 0);
    QTreeWidgetItem* list = tree->topLevelItem(0);
    ASSERT_TRUE(testsupport::clickOnDisplay(tree->viewport(), tree->visualItemRect(list).center()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return tree->currentItem() == list && list->isSelected() && tree->hasFocus(); }, 5000))
        << "the click did not select the list in the tree";
    QWidget* area = tree->viewport();
    const QPoint blank(area->width() / 2, area->height() - 10);
    ASSERT_EQ(tree->itemAt(blank), nullptr) << "the point is below the tree's items";
    ASSERT_TRUE(testsupport::clickOnDisplay(area, blank));
    QTest::qWait(300);
    listShownSelected = tree->currentItem() == list && list->isSelected();
    bool escaped = false;
    const auto step = [&] {
      auto* sheet = qobject_cast<CPSCodelist*>(QApplication::activeWindow());
      if (sheet == nullptr || escaped) return;
      auto* field = qobject_cast<QLineEdit*>(sheet->GetPPCodelistGeneral().GetDlgItem(CPPCodelistGeneral::IDC_NAME));
      if (field == nullptr) return;
      sheetName = field->text();
      escaped = testsupport::pressOnDisplay(Qt::Key_Escape);
    };
    const DataMenuHand reached =
        fromTheDataMenu(desk.frame(), kdrapp::ID_CODELIST_PROPERTIES, step, [&escaped] { return escaped; }, 20000);
    propertiesClicked = reached.entryClicked;
    EXPECT_TRUE(reached.ended) << "the sheet did not end";
  }
};

std::vector<hand::Row> kdrProgramRows() {
  using Lists = std::vector<std::pair<std::string, unsigned>>;
  return {
      {"ImportEscapedOnItsProgress", "数据 › 导入… of an older code list of 60,000 codes, its progress shown",
       "clicks on the right pane's blank, 数据 and 导入…, the name typed and Return, then Escape once the progress is "
       "the active window",
       "the import ends with nothing imported: the one window shows Roads as it was, nothing is left beside the source",
       [] {
         KdrImportDesk desk;
         ASSERT_TRUE(desk.started());
         ImportByHand hand;
         hand.run(desk, true);
         EXPECT_TRUE(hand.importClicked) << "no 导入… in the 数据 menu";
         EXPECT_TRUE(hand.dialogAnswered) << "the import's dialog did not take the name";
         EXPECT_GT(hand.progressShown, 0) << "no progress became the active window";
         EXPECT_TRUE(hand.escaped) << "the display did not take the key";
         EXPECT_TRUE(hand.progressLabel.startsWith(QString::fromUtf8("正在导入 "))) << hand.progressLabel.toStdString();
         EXPECT_EQ(desk.shownLists(), (Lists{{"Roads", 0}}));
         EXPECT_EQ(desk.sourceFolderNames(), std::vector<std::string>{"roads.cde"});
         EXPECT_EQ(desk.boxes(), std::vector<std::string>{});
       }},
      {"ImportLeftToItsEnd", "数据 › 导入… of an older code list of 60,000 codes",
       "clicks on the right pane's blank, 数据 and 导入…, the name typed and Return, then nothing until the import "
       "ends",
       "a second window shows the imported list roads with its 60,000 codes; Roads's window as it was", [] {
         KdrImportDesk desk;
         ASSERT_TRUE(desk.started());
         ImportByHand hand;
         hand.run(desk, false);
         EXPECT_TRUE(hand.importClicked) << "no 导入… in the 数据 menu";
         EXPECT_TRUE(hand.dialogAnswered) << "the import's dialog did not take the name";
         const Lists lists = desk.shownLists();
         EXPECT_EQ(lists.size(), 2u);
         EXPECT_NE(std::find(lists.begin(), lists.end(), std::pair<std::string, unsigned>{"Roads", 0}), lists.end());
         EXPECT_NE(std::find_if(lists.begin(), lists.end(), [](const auto& list) { return list.second == kCodes; }),
                   lists.end())
             << testing::PrintToString(lists);
       }},
      {"CtrlSAfterTheListIsRenamed", "the code-list tree and the list's property sheet",
       "a click on the list Roads in the tree, 数据 › 属性..., the name Streets typed into the sheet and OK, then "
       "Ctrl+S",
       "the renamed list is still the window's list: Save is offered and Ctrl+S stores it as Streets.crf, which "
       "holds the list Streets",
       [] {
         KdrImportDesk desk;
         ASSERT_TRUE(desk.started());
         RenameByHand hand;
         hand.run(desk, QStringLiteral("Streets"));
         EXPECT_TRUE(hand.propertiesClicked) << "no 属性... in the 数据 menu";
         ASSERT_TRUE(hand.sheetAnswered) << "the sheet did not take the name";
         desk.frame().UpdateCommandUi();
         EXPECT_TRUE(desk.frame().QueryCommand(platform::ui::ID_FILE_SAVE).enabled) << "保存 is offered";
         EXPECT_TRUE(testsupport::pressOnDisplay(Qt::Key_S, Qt::ControlModifier));
         const std::string saved = desk.nativeFile("Streets.crf");
         EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(saved); }, 5000)) << "Ctrl+S saved nothing";
         EXPECT_NE(desk.dump("Streets.crf").find("\"Streets\""), std::string::npos) << desk.dump("Streets.crf");
         EXPECT_EQ(desk.shownLists(), (Lists{{"Streets", 0}}));
         EXPECT_EQ(desk.boxes(), std::vector<std::string>{});
       }},
      {"DataAfterAClickOnTheTreesBlank", "the code-list tree, its list Roads selected",
       "a click on Roads in the tree, one on the blank below the tree's items, then 数据 › 属性..., and Escape on "
       "the sheet",
       "the tree still shows Roads selected, as a Windows tree does, and 属性... opens the sheet of Roads; Roads as "
       "it was",
       [] {
         KdrImportDesk desk;
         ASSERT_TRUE(desk.started());
         PropertiesAfterTheTreesBlank hand;
         hand.run(desk);
         EXPECT_TRUE(hand.listShownSelected) << "the click on the tree's blank dropped the selection";
         EXPECT_TRUE(hand.propertiesClicked) << "no 属性... in the 数据 menu";
         EXPECT_EQ(hand.sheetName.toStdString(), "Roads");
         EXPECT_EQ(desk.shownLists(), (Lists{{"Roads", 0}}));
         EXPECT_EQ(desk.boxes(), std::vector<std::string>{});
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(KdrProgram, kdrProgramRows);
