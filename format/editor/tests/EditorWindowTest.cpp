// The editor's windows on a private suite: start-up, File New, opening a format into the
// three panes, the tree by block id, the editor following the selection, the save check,
// clearing a string and the export preview.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DraloFixture.h"
#include "format/editor/ChildFrame.h"
#include "format/editor/ChildFrmFormatPreview.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewFormatPreview.h"
#include "format/editor/DraloViewPre.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/ExportPreview.h"
#include "format/editor/MainFrame.h"
#include "format/editor/UTreeCtrl.h"
#include "format/engine/DocFormat.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/tests/PoolLockHolder.h"
#include "platform/fs/DiskFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/AppProfile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ToolBarPictures.h"
#include "platform/text/GbkPath.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/KeyState.h"

namespace dralo::test {
namespace {

// Binary mode keeps CRLF and GBK bytes as they are on disk. A file that cannot be opened gives an
// empty string and no failure, so a missing file and an empty one look the same to the caller.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A block id that is not in the tree yields "<missing>", so the caller's comparison fails with a
// readable text instead of following a null item.
QString NodeText(CUTreeCtrl& tree, int blockId) {
  const CUTreeItem* item = tree.FindByData(blockId);
  return item ? item->m_hItem->text(0) : QStringLiteral("<missing>");
}

class EditorWindowTest : public DraloAppTest {
 protected:
  std::string ShownTexts() const {
    std::string texts;
    for (const auto& message : prompt_.shown()) texts += "[" + message.text + "]";
    return texts;
  }
  // Writes the fixture format, opens it and hands back the newest edit document. The result is
  // null when no edit document is open, so callers assert on it before using it.
  CDraloDoc* OpenFixture() {
    const std::string path = WriteFixtureFormat();
    // EXPECT is used because GoogleTest's fatal assertions need a function returning void. The
    // prompts shown so far are added to explain a refused file.
    EXPECT_NE(app_->OpenDocumentFile(path), nullptr) << ShownTexts();
    const auto documents = EditDocuments();
    return documents.empty() ? nullptr : documents.back();
  }
  // The assertion ends only this helper when the id cannot be selected. The test calling it
  // carries on and fails at its later checks.
  static void Select(CDraloViewTree& tree, int blockId) { ASSERT_EQ(tree.TreeCtrl()->SelectByData(blockId), 1); }

  // How many pixels of area (in widget's coordinates) the main window's screenshot shows in
  // another colour than background; -1 when the area is empty or not on the screenshot.
  int InkIn(const QImage& shot, QWidget& widget, const QRect& area, const QColor& background) {
    // Widget coordinates are turned into main window coordinates, which match the picture's pixels
    // only when the screenshot has exactly the window's size.
    const QRect onShot(widget.mapTo(&Frame(), area.topLeft()), area.size());
    // An area scrolled or laid out beyond the screenshot gives -1, so a caller asking for more
    // than 0 rejects it just like an area without drawing.
    if (area.isEmpty() || !shot.rect().contains(onShot)) return -1;
    int ink = 0;
    // QRect's bottom and right are the last row and column inside it, so the loops include them:
    // 10 rows from 0 end at bottom 9.
    for (int y = onShot.top(); y <= onShot.bottom(); ++y)
      for (int x = onShot.left(); x <= onShot.right(); ++x)
        if (shot.pixel(x, y) != background.rgb()) ++ink;
    return ink;
  }
};

TEST_F(EditorWindowTest, StartsEmptyAndFileNewBindsTheBasicTemplate) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(prompt_.shown().empty());
  // The File New of the start-up opens nothing.
  EXPECT_TRUE(EditDocuments().empty());
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Dralo"));
  EXPECT_EQ(Frame().CurrentMenu(), IDR_MAINFRAME);

  // Two documents are made in a row to show that the number in the title counts up and that each
  // one gets its own template and modified flag.
  ASSERT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_NEW));
  ASSERT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_NEW));
  const auto documents = EditDocuments();
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(documents[0]->GetTitle(), QStringLiteral("Noname1"));
  EXPECT_EQ(documents[1]->GetTitle(), QStringLiteral("Noname2"));
  for (CDraloDoc* document : documents) {
    ASSERT_NE(document->GetTemplate(), nullptr);
    EXPECT_EQ(document->GetTemplate()->GetName(), "OstraD_Basic");
    EXPECT_TRUE(document->IsModified());
  }
  // Waiting window events are handled first, so that the menu is read after the new child window
  // has become active.
  QApplication::processEvents();
  EXPECT_EQ(Frame().CurrentMenu(), IDR_FORMAT);

  // The profile is read after the shutdown, so it includes whatever is written up to the very end
  // of the run.
  Stop();
  const std::string profile = suite_.readProfile();
  EXPECT_NE(profile.find("[LastActiveTemplate]"), std::string::npos);
  EXPECT_NE(profile.find("Template=OstraD_Basic"), std::string::npos);
  EXPECT_NE(profile.find("Instrument=OstraD"), std::string::npos);
}

// Emptying the template list takes away the template that File New binds. The command must then
// end quietly, with neither a document nor a message.
TEST_F(EditorWindowTest, FileNewWithoutTheBasicTemplateDoesNothing) {
  suite_.editTemplates("TemplateList=OstraD_Basic", "TemplateList=");
  ASSERT_TRUE(Start());
  // The true result says only that the command was handled. Whether a document came of it shows in
  // the next check.
  EXPECT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_NEW));
  EXPECT_TRUE(EditDocuments().empty());
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(EditorWindowTest, ADamagedPoolIsReportedAndLeftOut) {
  suite_.write("suite/pool.dat", "not a pool\r\n");
  ASSERT_TRUE(Start());
  // Comparing the whole list demands exactly one message, so a second prompt about the same pool
  // would fail here as well.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{1251});
  EXPECT_EQ(app_->m_pStringPool, nullptr);
  Stop();
  // The pool left out is not written over at exit.
  EXPECT_EQ(ReadFile(suite_.file("suite/pool.dat")), "not a pool\r\n");
}

// A suite in a Chinese folder is found, and the message about its damaged pool names the
// file readably.
TEST_F(EditorWindowTest, ASuiteInAChineseFolderIsFoundAndNamedReadably) {
  const std::string suite = suite_.file("测量软件");
  // The profile is copied below the Chinese folder, which makes that folder a suite of its own
  // with a damaged pool beside its Global folder.
  suite_.write("测量软件/Global/Dralo.ini", ReadFile(suite_.profilePath()));
  suite_.write("测量软件/pool.dat", "not a pool\r\n");
  // The registry value is written in GBK while the test's own paths are UTF-8, so the start-up has
  // to convert the folder name before it can find the suite.
  const auto gbk = platform::text::gbkFromPath(suite);
  ASSERT_TRUE(gbk);
  ASSERT_TRUE(platform::registry::writeString(platform::registry::Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia",
                                              "ApplicationPath", *gbk));
  ASSERT_TRUE(Start());
  // This has to be fatal, because the next line reads the first message without checking that
  // there is one.
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{1251});
  // The search uses the UTF-8 path, so a message still carrying the GBK bytes of the registry
  // value would not match.
  EXPECT_NE(prompt_.shown()[0].text.find(suite + "/pool.dat"), std::string::npos) << ShownTexts();
}

TEST_F(EditorWindowTest, WorkingFolderIsRestoredAtExit) {
  const std::filesystem::path before = std::filesystem::current_path();
  ASSERT_TRUE(Start());
  Stop();
  EXPECT_EQ(std::filesystem::current_path(), before);
}

// The whole text is compared, so even a rewrite with the same settings in another order fails. The
// recent file list is written when a format opens and therefore has to live in a different profile
// from this one.
TEST_F(EditorWindowTest, OpeningFilesLeavesTheProfileAlone) {
  const std::string shipped = suite_.readProfile();
  ASSERT_TRUE(Start());
  ASSERT_NE(OpenFixture(), nullptr);
  Stop();
  EXPECT_EQ(suite_.readProfile(), shipped);
}

// Another program holds the lock of the program's profile while a format opens: the recent
// files wait for it once, in one small window; its Cancel leaves the profile as it was, and
// once the lock is free the whole list is written at the end, each file once.
TEST_F(EditorWindowTest, TheRecentFilesWaitOnceForALockedProfileAndAreWrittenWhole) {
  ASSERT_TRUE(Start());
  const std::string first = WriteFixtureFormat("first.frt");
  const std::string second = WriteFixtureFormat("second.frt");
  ASSERT_NE(app_->OpenDocumentFile(first), nullptr);
  const std::string profile = platform::profile::resolveProfilePath(platform::registry::profileName() + ".INI");
  // The copy is taken after the first format is open and must already list it. This shows that the
  // list is written on opening, and gives the state that a cancelled write has to leave behind.
  const std::string before = ReadFile(profile);
  ASSERT_NE(before.find("first.frt"), std::string::npos) << before;
  format::test::PoolLockHolder holder(profile);
  // Without the lock nothing would have to wait, and the rest of the test would prove nothing.
  ASSERT_TRUE(holder.holds());
  std::vector<QString> waits;
  // Opening the second format does not return while the waiting window is up, so a timer running
  // in the event loop meanwhile has to find that window and cancel it.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* waiting = qobject_cast<QProgressDialog*>(window);
      // Other top-level windows fail the cast, and a dialog that is already closed but not yet
      // deleted is passed over, so it is not counted as a second wait.
      if (waiting == nullptr || !waiting->isVisible()) continue;
      waits.push_back(waiting->labelText());
      // The click goes to the first push button found in the dialog, which is its Cancel.
      QTest::mouseClick(waiting->findChild<QPushButton*>(), Qt::LeftButton);
    }
  });
  watch.start(10);
  ASSERT_NE(app_->OpenDocumentFile(second), nullptr);
  watch.stop();
  ASSERT_EQ(waits.size(), 1u) << "one wait for the whole list";
  EXPECT_EQ(waits.front().toStdString(), "正在等待另一个程序用完 " + platform::fs::shownPath(profile) + "……");
  EXPECT_EQ(ReadFile(profile), before) << "a cancelled write changes nothing";
  // The lock has to be free before Stop, since the list that was held back is written during the
  // shutdown.
  holder.release();
  Stop();
  std::vector<std::string> listed;
  // All six entries are read, newest first. The second file leads although its first write was
  // cancelled, and the four empty entries show that no file is listed twice.
  for (int i = 1; i <= 6; ++i)
    listed.push_back(platform::profile::getString(profile, "Recent File List", "File" + std::to_string(i), ""));
  EXPECT_EQ(listed, (std::vector<std::string>{second, first, "", "", "", ""}));
}

TEST_F(EditorWindowTest, FileNameOnTheCommandLineOpensTheFormatInThreePanes) {
  ASSERT_TRUE(Start());
  const std::string path = WriteFixtureFormat();
  Stop();
  // The application runs twice in this test, so the fixture's flag is put back by hand before the
  // second start, which gets the path as its argument.
  stopped_ = false;
  ASSERT_TRUE(Start({path}));
  ASSERT_EQ(EditDocuments().size(), 1u) << ShownTexts();
  CDraloDoc* document = EditDocuments().front();
  EXPECT_EQ(document->GetTitle(), QStringLiteral("fixture.frt"));
  EXPECT_FALSE(document->IsModified());
  ASSERT_NE(document->GetTreeView(), nullptr);
  ASSERT_NE(document->GetEditView(), nullptr);
  ASSERT_NE(document->GetSampleView(), nullptr);
  EXPECT_TRUE(prompt_.shown().empty());

  // Only the start-up's own File New is swallowed; opening a file issues none.
  ASSERT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_NEW));
  EXPECT_EQ(EditDocuments().size(), 2u);
}

// The application must resolve the name against the folder that was current when it was started,
// whatever folder it works in later.
TEST_F(EditorWindowTest, RelativeFileNameIsTakenFromTheCallersFolder) {
  WriteFixtureFormat("relative.frt");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(suite_.file(""));
  // The result is kept and asserted only after the old folder is back. A failing assertion here
  // would leave the test at once, with the whole process in the wrong folder for the tests that
  // follow.
  const bool started = Start({"relative.frt"});
  std::filesystem::current_path(before);
  ASSERT_TRUE(started);
  ASSERT_EQ(EditDocuments().size(), 1u) << ShownTexts();
  EXPECT_EQ(EditDocuments().front()->GetTitle(), QStringLiteral("relative.frt"));
}

TEST_F(EditorWindowTest, EditWindowOpensMaximisedWithPanesSizedFromTheMainWindow) {
  ASSERT_TRUE(Start());
  QApplication::processEvents();
  // The area is measured before the format opens and after pending layout events, because the
  // expected pane sizes derive from it.
  const QSize client = Frame().MdiArea()->size();
  ASSERT_NE(OpenFixture(), nullptr);
  QApplication::processEvents();
  // value(0) gives null for an empty list, so a missing window ends in the assertion below and not
  // in an invalid access.
  auto* child = qobject_cast<CChildFrame*>(Frame().MdiArea()->subWindowList().value(0));
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->isMaximized());
  // The fraction is cut off, not rounded: a width of 1000 gives 285 for the tree pane. The height
  // is halved as an integer, so 601 gives 300.
  EXPECT_EQ(child->Splitter()->sizes().value(0), static_cast<int>(client.width() / 3.5));
  EXPECT_EQ(child->SplitterRight()->sizes().value(0), client.height() / 2);
}

TEST_F(EditorWindowTest, TreeShowsTheTemplateByBlockIdWithSlotIcons) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  CUTreeCtrl& tree = *document->GetTreeView()->TreeCtrl();
  // Each row pairs a block id with its caption and icon. The slot icon depends on the content:
  // empty, text alone, or text that is assigned to applications. Headings and definitions have
  // icons of their own.
  const struct {
    int blockId;
    const char* text;
    int image;
  } nodes[] = {
      {1, "表头", kImageSection},
      {14000000, "文件头", kImageSlotText},
      {15000000, "文件尾", kImageSlotText},
      {13000101, "Survey", kImageSlotText},
      {13000103, "Area", kImageSlotEmpty},
      {12010000, "Measurements", kImageSlotEmpty},
      {12012000, "Coordinates", kImageSlotText},
      {2, "输入格式串", kImageSection},
      {21012000, "Coordinates", kImageDefinition},
      {21012001, "输入格式串 1", kImageSlotEmpty},
      {26012000, "限制", kImageSlotEmpty},
      {3, "输出格式字串", kImageSection},
      {11010000, "Measurements", kImageDefinition},
      {11010001, "输出格式字串 1", kImageSlotApplications},
      {11010002, "输出格式字串 2", kImageSlotApplications},
      {11010003, "输出格式字串 3", kImageSlotEmpty},
      {17010000, "默认输出字串", kImageSlotText},
      {11013001, "输出格式字串 1", kImageSlotApplications},
  };
  for (const auto& node : nodes) {
    // The checks are not fatal and print the block id, so one run reports every wrong node.
    EXPECT_EQ(NodeText(tree, node.blockId), QString::fromUtf8(node.text)) << node.blockId;
    EXPECT_EQ(tree.GetItemImage(node.blockId), node.image) << node.blockId;
  }
  // Depth: the header section's groups, then slots under them.
  QTreeWidget& widget = *document->GetTreeView()->TreeWidget();
  ASSERT_EQ(widget.topLevelItemCount(), 3);
  EXPECT_EQ(widget.topLevelItem(0)->childCount(), 3);
  EXPECT_EQ(widget.topLevelItem(2)->childCount(), 6);
  // Four is also what the table lists for Measurements: the strings 11010001 to 11010003 and the
  // default string 17010000.
  EXPECT_EQ(widget.topLevelItem(2)->child(0)->childCount(), 4);
}

TEST_F(EditorWindowTest, EditorFollowsTheSelectedSlot) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  CDraloViewEdit& editor = *document->GetEditView();

  Select(tree, 11010001);
  EXPECT_EQ(tree.SelectedId(), 11010001);
  EXPECT_TRUE(editor.isEnabled());
  // The editor shows the variables as named tokens and the spaces as marks.
  EXPECT_EQ(editor.GetWindowText(), QString::fromUtf8("PT·«斜距»·«点号»"));
  // The two forms match mark for mark: \x04 is shown as the raised dot, and \x01 and \x02 as the
  // brackets around a variable's name.
  EXPECT_EQ(editor.DisplayText(), QString::fromUtf8("PT\x04\x01斜距\x02\x04\x01点号\x02"));
  // Trailing blanks are part of the comparison, so the padding of the sample's fields is checked
  // too.
  EXPECT_EQ(document->GetSampleView()->GetWindowText(), QStringLiteral("PT      123.456 A1001   "));

  // Block 3 is a section heading and holds no string. The tree can select it, yet SelectedId
  // reports -1 and the editor is switched off.
  Select(tree, 3);
  EXPECT_EQ(tree.SelectedId(), -1);
  EXPECT_FALSE(editor.isEnabled());
  EXPECT_TRUE(editor.GetWindowText().isEmpty());

  // An empty slot differs from a heading: the editor shows no text either, but stays enabled so
  // that a string can be typed.
  Select(tree, 21012001);
  EXPECT_TRUE(editor.isEnabled());
  EXPECT_TRUE(editor.GetWindowText().isEmpty());
  EXPECT_TRUE(document->GetSampleView()->GetWindowText().isEmpty());
  // Moving on from an unchanged string stores nothing.
  EXPECT_FALSE(document->IsModified());
}

TEST_F(EditorWindowTest, LeavingAChangedSlotStoresItsStringAndIcon) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  // The cases run one after another on the same slot, which starts out empty: text alone, then the
  // same text with an application, then nothing again.
  const struct {
    const char* text;
    const char* applications;
    int image;
  } cases[] = {{"NEW", "", kImageSlotText}, {"NEW", "104", kImageSlotApplications}, {"", "", kImageSlotEmpty}};
  for (const auto& c : cases) {
    Select(tree, 11010003);
    document->GetEditView()->SetFormatString(11010003, 3, c.text, "", c.applications, true);
    // Moving to the heading is what stores the edited string in the format, so both the icon and
    // the format are checked only after it.
    Select(tree, 3);
    EXPECT_EQ(tree.TreeCtrl()->GetItemImage(11010003), c.image) << c.text << "/" << c.applications;
    std::string text, codes, applications;
    document->GetFormat()->DescribeFormatString(11010003, text, codes, applications, nullptr);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(applications, c.applications);
  }
  // The document stays modified although the last case puts the slot back to its empty state.
  EXPECT_TRUE(document->IsModified());
}

TEST_F(EditorWindowTest, DeleteClearsTheSlotAndLeavingItRemovesTheString) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();

  // The menu is built anew on each call, so the state of Clear always belongs to the current
  // selection.
  const auto clearEnabled = [&tree] {
    std::unique_ptr<QMenu> menu = tree.BuildContextMenu();
    for (QAction* action : menu->actions())
      if (action->data().toInt() == ID_CLEAR_STRING) return action->isEnabled();
    // A fatal assertion cannot be used in a lambda that returns a value, so the missing item is
    // recorded as a failure and reported as disabled.
    ADD_FAILURE() << "the context menu has no Clear item";
    return false;
  };
  Select(tree, 3);
  EXPECT_FALSE(clearEnabled());
  Select(tree, 17010000);
  EXPECT_TRUE(clearEnabled());

  QTest::keyClick(tree.TreeWidget(), Qt::Key_Delete);
  // The icon changes at once on Delete, while the string in the format is looked at only after
  // another slot has been selected.
  EXPECT_EQ(tree.TreeCtrl()->GetItemImage(17010000), kImageSlotEmpty);
  EXPECT_TRUE(document->IsModified());
  Select(tree, 11010001);
  std::string text, codes, applications;
  document->GetFormat()->DescribeFormatString(17010000, text, codes, applications, nullptr);
  EXPECT_TRUE(text.empty());
}

TEST_F(EditorWindowTest, SaveCheckStopsAtADefinitionWithStringsWithoutApplications) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_NEW));
  ASSERT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_NEW));
  // The first of the two documents is checked, so the save check must work on the document being
  // saved and not on the one opened last.
  CDraloDoc* document = EditDocuments().front();
  // The applications argument is empty, which is exactly what the save check refuses in an output
  // string. The result 1 means that the string was added.
  ASSERT_EQ(document->GetFormat()->AddFormatString(11012001, "C %-8.5s", "000011002", "", nullptr), 1);
  // Earlier prompts are dropped, so the list below holds only what the save itself reports.
  prompt_.clear();

  const std::string path = suite_.file("refused.frt");
  EXPECT_FALSE(document->OnSaveDocument(path));
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{1108});
  // The tree is moved to the definition 11012000 and not to its string 11012001, so the user lands
  // on the block that needs attention.
  EXPECT_EQ(document->GetTreeView()->TreeCtrl()->GetSelectedData(), 11012000);
  // The refusal comes before anything is written: ReadFile finds no content under the new path,
  // and the document still counts as modified.
  EXPECT_TRUE(ReadFile(path).empty());
  EXPECT_TRUE(document->IsModified());

  // The same block is given its string again, now with application 101, and the very same save
  // goes through.
  document->GetFormat()->AddFormatString(11012001, "C %-8.5s", "000011002", "101", nullptr);
  EXPECT_TRUE(document->OnSaveDocument(path));
  EXPECT_FALSE(ReadFile(path).empty());
  EXPECT_FALSE(document->IsModified());
}

// Save As "测试.frt" in a Chinese folder: the file is named in UTF-8, the format inside in
// GBK, and opened again the name comes back byte for byte.
TEST_F(EditorWindowTest, SaveAsChineseNameKeepsItsGbkNameWhenOpenedAgain) {
  const std::string gbkName = "\xB2\xE2\xCA\xD4";  // 测试
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_NEW));
  CDraloDoc* document = EditDocuments().front();
  std::filesystem::create_directories(suite_.file("测量"));
  const std::string path = suite_.file("测量/测试.frt");
  ASSERT_TRUE(document->DoSave(path)) << ShownTexts();
  EXPECT_EQ(document->GetTitle(), QString::fromUtf8("测试.frt"));
  const std::string saved = ReadFile(path);
  // The name in the header is the file name without its extension, in GBK, and its line ends in
  // CRLF.
  EXPECT_NE(saved.find("%N" + gbkName + "\r\n"), std::string::npos);
  // Closing the document first makes the reopening read from the disk, and leaves exactly one
  // document for the count below.
  document->OnCloseDocument();

  ASSERT_NE(app_->OpenDocumentFile(path), nullptr) << ShownTexts();
  const auto documents = EditDocuments();
  ASSERT_EQ(documents.size(), 1u);
  std::string name;
  documents.front()->GetFormat()->GetFileHeader("%N", name);
  EXPECT_EQ(name, gbkName);
  ASSERT_TRUE(documents.front()->DoSave(path, false));
  // Saving the reopened format unchanged must give the same bytes, so nothing is lost or converted
  // twice on the way through the reader and writer.
  EXPECT_EQ(ReadFile(path), saved);
  EXPECT_TRUE(prompt_.shown().empty()) << ShownTexts();
}

TEST_F(EditorWindowTest, OpenFailuresSayWhatIsWrongAndLeaveNoWindow) {
  ASSERT_TRUE(Start());
  const std::string fixture = ReadFile(WriteFixtureFormat());
  std::string otherTemplate = fixture;
  const std::string name = "OstraD_Basic";
  // Only the first occurrence is replaced. Were the name not in the fixture, replace would throw
  // on the invalid position, so the case cannot pass by accident with an unchanged file.
  otherTemplate.replace(otherTemplate.find(name), name.size(), "OstraX_Basic");
  std::string brokenBody = fixture;
  // The 13 characters are the words FILE HEADER with both quotes. The replacement leaves out the
  // closing one, so the string in the body never ends properly.
  brokenBody.replace(brokenBody.find("\"FILE HEADER\""), 13, "\"FILE HEADER");

  // A first line that is no full format file, or none at all, is a type error (1203); a
  // file that is not there is not found (1122); every other failure is the engine's own
  // message (1118 + code), each naming the file and the line where reading stopped.
  const struct {
    const char* file;
    std::string bytes;
    unsigned message;
    // The number after the colon is the line where reading stopped: truncated.frt has two lines
    // and gives 2, noversion.frt has three and gives 3.
    const char* mentions;
  } cases[] = {
      {"garbage.frt", "this is no format\r\n", 1203, "garbage.frt:1"},
      {"short.frt", "@frt_orig\r\n#WG\r\n", 1203, "short.frt:1"},
      {"missing.frt", "", 1122, "missing.frt"},
      {"empty.frt", std::string(), 1203, "empty.frt"},
      {"truncated.frt", "@t:FRT\r\n@i:OstraD\r\n", 1133, "truncated.frt:2"},
      {"noversion.frt", "@t:FRT\r\n@i:OstraD\r\n@a:Dralo\r\n", 1137, "noversion.frt:3"},
      {"body.frt", brokenBody, 1114, "错误在行: 21"},
      {"other.frt", otherTemplate, 1202, "OstraX_Basic"},
  };
  for (const auto& c : cases) {
    // The rows for the missing and the empty file both have no bytes, so the name decides: one is
    // never written, the other is created with a length of zero.
    const bool absent = std::string(c.file) == "missing.frt";
    const std::string path = absent ? suite_.file(c.file) : suite_.write(c.file, c.bytes);
    prompt_.clear();
    EXPECT_EQ(app_->OpenDocumentFile(path), nullptr) << c.file;
    ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{c.message}) << c.file << ShownTexts();
    EXPECT_NE(prompt_.shown().front().text.find(c.mentions), std::string::npos) << prompt_.shown().front().text;
    EXPECT_TRUE(EditDocuments().empty()) << c.file;
    // The check covers windows as well as documents, because a child window made during a failed
    // opening would otherwise stay behind empty.
    EXPECT_TRUE(Frame().MdiArea()->subWindowList().isEmpty()) << c.file;
  }
}

TEST_F(EditorWindowTest, ExportPreviewMatchesTheGoldenTextAndSwapsTheToolbar) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  Frame().show();
  QApplication::processEvents();
  ASSERT_TRUE(Frame().ExecuteCommand(ID_FORMAT_EXPORT_PREVIEW));
  QApplication::processEvents();

  // The preview documents are found through the second document template, so this index depends on
  // the order in which the application registers its templates.
  const auto& previews = app_->DocTemplates()[1]->Documents();
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews.front()->GetTitle(), QStringLiteral("Export Preview: fixture.frt"));
  EXPECT_FALSE(previews.front()->IsModified());
  auto* view = qobject_cast<CDraloViewFormatPreview*>(previews.front()->Views().front());
  ASSERT_NE(view, nullptr);
  // The expected text is read in binary, so the preview has to match it byte for byte, line breaks
  // included.
  const std::string golden = ReadFile(std::string(TERRAK_SOURCE_DIR) + "/format/editor/tests/data/export_preview.txt");
  EXPECT_EQ(view->GetWindowText().toStdString(), golden);

  auto* frame = qobject_cast<CChildFrmFormatPreview*>(Frame().MdiArea()->activeSubWindow());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(Frame().MainToolBar()->isHidden());
  EXPECT_FALSE(frame->ToolBar()->isHidden());
  EXPECT_EQ(Frame().CurrentMenu(), IDR_FORMAT_PREVIEW);
  // Its Print button shows the printer of the suite's pictures.
  QAction* print = nullptr;
  for (QAction* action : frame->ToolBar()->actions())
    if (action->data().toInt() == platform::ui::ID_FILE_PRINT) print = action;
  ASSERT_NE(print, nullptr);
  const QImage shown = print->icon().pixmap(16, 16).toImage();
  // Both icons are drawn at 16 by 16 and compared as pictures. The second comparison makes sure
  // that the button does not show the style's standard detail-view icon instead.
  EXPECT_EQ(shown, platform::ui::ThemePicture("document-print", QStyle::SP_CustomBase).pixmap(16, 16).toImage());
  EXPECT_NE(shown, QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16).toImage());

  // Back in the edit window the main toolbar returns.
  Frame().MdiArea()->setActiveSubWindow(Frame().MdiArea()->subWindowList().front());
  QApplication::processEvents();
  EXPECT_FALSE(Frame().MainToolBar()->isHidden());
  EXPECT_TRUE(frame->ToolBar()->isHidden());
  EXPECT_EQ(Frame().CurrentMenu(), IDR_FORMAT);
}

// For the first definition, application 101 takes string A, and 102, which no string names, falls
// back to D10. The second definition must go through both again, giving B and D12. If 102 stayed
// ticked off after the first definition, the last four lines would be missing.
TEST_F(EditorWindowTest, ExportPreviewStartsThePendingApplicationsAfreshForEveryDefinition) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_NEW));
  ASSERT_EQ(EditDocuments().size(), 1u);
  CDraloDoc* document = EditDocuments().front();
  format::CDocFormat& format = *document->GetFormat();
  const struct {
    int blockId;
    const char* text;
    const char* applications;
  } strings[] = {
      {13000101, "H101", ""}, {13000102, "H102", ""}, {11010001, "A", "101"},
      {17010000, "D10", ""},  {11012001, "B", "101"}, {17012000, "D12", ""},
  };
  for (const auto& string : strings)
    ASSERT_EQ(format.AddFormatString(string.blockId, string.text, "", string.applications, nullptr), 1)
        << string.blockId;
  // Application 102, named by no string, is shown under each definition's default string.
  EXPECT_EQ(BuildExportPreview(format, *document->GetTemplate()),
            "H101\nA\nA\nA\nH102\nD10\nD10\nD10\n"
            "H101\nB\nB\nB\nH102\nD12\nD12\nD12\n");
}

TEST_F(EditorWindowTest, LockKeyPanesShowWhichLocksAreOn) {
  struct Keys : platform::ui::KeyStateSource {
    bool caps = false, num = false, scroll = false;
    bool IsLocked(platform::ui::LockKey key) const override {
      return key == platform::ui::LockKey::Caps ? caps : key == platform::ui::LockKey::Num ? num : scroll;
    }
  } keys;
  // The source is replaced before the start, so the real keyboard has no influence. The keys are
  // declared first and therefore outlive the scope object that refers to them.
  const platform::ui::ScopedKeyStateSource scoped(keys);
  ASSERT_TRUE(Start());
  const struct {
    bool caps, num, scroll;
    const char *capsPane, *numPane, *scrollPane;
  } cases[] = {
      {false, false, false, "", "", ""},
      {true, false, true, "CAP", "", "SCRL"},
      {false, true, false, "", "NUM", ""},
  };
  for (const auto& c : cases) {
    keys.caps = c.caps;
    keys.num = c.num;
    keys.scroll = c.scroll;
    // The panes are refreshed by hand after each change of the keys, so the test does not depend
    // on when the window would do it itself.
    Frame().UpdatePanes();
    EXPECT_EQ(Frame().GetPaneText(CMainFrame::kCapsPane), QString::fromUtf8(c.capsPane));
    EXPECT_EQ(Frame().GetPaneText(CMainFrame::kNumPane), QString::fromUtf8(c.numPane));
    EXPECT_EQ(Frame().GetPaneText(CMainFrame::kScrollPane), QString::fromUtf8(c.scrollPane));
  }
}

TEST_F(EditorWindowTest, ScreenshotOfTheMainWindowWithAFormatOpen) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  Frame().resize(1100, 720);
  Frame().show();
  Select(*document->GetTreeView(), 11010001);
  // Items under a closed parent have no visible rectangle, and InkIn would return -1 for them.
  document->GetTreeView()->TreeWidget()->expandAll();
  QApplication::processEvents();
  const QString path = QString::fromStdString(testsupport::artifactPath("dralo-main-window.png"));
  ASSERT_TRUE(Frame().grab().save(path));
  // The saved file is read back, so the checks apply to the very picture kept as an artifact.
  // RGB32 makes every pixel opaque, as the colours it is compared with are.
  const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB32);
  // InkIn needs one picture pixel for each window coordinate. On a display scaled by two the
  // screenshot would be twice as large and the test stops here.
  ASSERT_EQ(shot.size(), Frame().size());

  // Each tree line shown carries its text: drawn pixels unlike the tree's background.
  QTreeWidget& tree = *document->GetTreeView()->TreeWidget();
  const QColor treeBackground = tree.viewport()->palette().color(QPalette::Base);
  for (const char* line : {"表头", "输入格式串", "输出格式字串", "输出格式字串 2"}) {
    SCOPED_TRACE(line);
    // The search is recursive because some of the captions sit below the top level. Captions can
    // occur more than once, and the first match is used.
    const QList<QTreeWidgetItem*> found = tree.findItems(QString::fromUtf8(line), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    const QRect item = tree.visualItemRect(found.front());
    EXPECT_GT(InkIn(shot, *tree.viewport(), item, treeBackground), 0);
  }
  // The editor and the sample pane show the selected string and its sample.
  const struct {
    const char* pane;
    CDraloTextView* view;
    QString text;
  } panes[] = {
      {"editor", document->GetEditView(), QString::fromUtf8("PT·«斜距»·«点号»")},
      {"sample", document->GetSampleView(), QStringLiteral("PT      123.456 A1001   ")},
  };
  for (const auto& pane : panes) {
    SCOPED_TRACE(pane.pane);
    EXPECT_EQ(pane.view->GetWindowText(), pane.text);
    QWidget& viewport = *pane.view->TextControl().viewport();
    // Only the first text line is examined, with 8 pixels added for the margin, so drawing further
    // down cannot hide a missing first line.
    const QRect firstLine(0, 0, viewport.width(), viewport.fontMetrics().height() + 8);
    EXPECT_GT(InkIn(shot, viewport, firstLine, viewport.palette().color(QPalette::Base)), 0);
  }
}

class EditorWithoutConfigurationTest : public DraloAppTest {
 protected:
  // The false argument makes the base fixture leave out the configuration that the other tests
  // start with.
  EditorWithoutConfigurationTest() : DraloAppTest(false) {}
};

TEST_F(EditorWithoutConfigurationTest, SaysWhichSettingIsMissing) {
  // The start must fail and not go on with a guessed folder. The message names ApplicationPath,
  // the registry value that the Chinese folder test sets to point to its suite.
  EXPECT_FALSE(Start());
  ASSERT_FALSE(prompt_.shown().empty());
  EXPECT_NE(prompt_.shown().front().text.find("ApplicationPath"), std::string::npos) << prompt_.shown().front().text;
}

}  // namespace
}  // namespace dralo::test
