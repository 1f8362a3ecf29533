// The format editor as a surveyor uses it, through its main window: a format opened with
// Ctrl+O, a string edited by typing, the same file opened again (one window), Save As under a
// Chinese name through the real file dialog (which starts in the format's folder), the window
// closed, the new file opened again and compared; a format named on the command line in bytes
// that are no UTF-8. Every step goes through the frame's menus, keys and dialogs.

#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <set>

#include "DraloFixture.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/MainFrame.h"
#include "format/editor/UTreeCtrl.h"
#include "format/engine/DocFormat.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/FileDialogTexts.h"
#include "platform/ui/tests/OpenFileSpellings.h"
#include "format/editor/DraloViewPre.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Printing.h"
#include "tools/testsupport/CommandWalk.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/PrintTarget.h"
#include "tools/testsupport/WindowMenu.h"

namespace dralo::test {
namespace {

using testsupport::ModalScripts;
constexpr int kFirstOutputString = 11010001;  // 输出格式字串 1 of the first output definition
const char* const kFixtureString = "PT %12.3lf %-8.5s";

class DraloJourney : public DraloAppTest {
 protected:
  static void settle(int ms = 30) { QTest::qWait(ms); }

  // Ctrl and key on the widget with the focus, as typed.
  void shortcut(Qt::Key key) {
    QApplication::setActiveWindow(&Frame());
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &Frame();
    QTest::keyClick(target, key, Qt::ControlModifier);
    settle();
  }
  // The visible entries of a menu of the bar as it opens: text and whether enabled.
  std::vector<std::pair<QString, bool>> menuEntries(const QString& title) {
    std::vector<std::pair<QString, bool>> entries;
    for (QAction* entry : Frame().menuBar()->actions()) {
      if (entry->text() != title || entry->menu() == nullptr) continue;
      emit entry->menu()->aboutToShow();
      for (QAction* action : entry->menu()->actions())
        if (action->isVisible() && !action->isSeparator()) entries.emplace_back(action->text(), action->isEnabled());
    }
    return entries;
  }
  // Triggers the entry of a menu of the bar, as clicked.
  void clickMenu(const QString& title, const QString& text) {
    for (QAction* entry : Frame().menuBar()->actions()) {
      if (entry->text() != title || entry->menu() == nullptr) continue;
      emit entry->menu()->aboutToShow();
      for (QAction* action : entry->menu()->actions())
        if (action->text() == text) {
          ASSERT_TRUE(action->isEnabled()) << text.toStdString();
          action->trigger();
          settle();
          return;
        }
    }
    ADD_FAILURE() << "no entry " << text.toStdString() << " in " << title.toStdString();
  }
  // The file dialog, answered as the user does: the folder it starts in noted, a path pasted
  // or a name typed into its name box, Return pressed.
  static std::function<void(QWidget&)> fileDialog(const QString& typed, std::string* startedIn = nullptr) {
    return [typed, startedIn](QWidget& window) {
      std::filesystem::path started;
      testsupport::fileDialogStep(typed, &started)(window);
      if (startedIn != nullptr) *startedIn = started.string();
      if (!typed.isEmpty() && window.isVisible()) {
        ADD_FAILURE() << "the dialog took no " << typed.toStdString();
        QTest::keyClick(&window, Qt::Key_Escape);
      }
    };
  }
  // A click on the node of the format tree.
  static void clickNode(CDraloViewTree& tree, int blockId) {
    const CUTreeItem* node = tree.TreeCtrl()->FindByData(blockId);
    ASSERT_NE(node, nullptr) << blockId;
    QTreeWidget& widget = *tree.TreeWidget();
    widget.scrollToItem(node->m_hItem);
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, widget.visualItemRect(node->m_hItem).center());
    settle();
  }
  CDraloDoc* activeDocument() {
    QMdiSubWindow* window = Frame().MdiArea()->activeSubWindow();
    for (CDraloDoc* document : EditDocuments())
      for (platform::ui::View* view : document->Views())
        if (window != nullptr && window->isAncestorOf(view)) return document;
    return nullptr;
  }
  static std::string stringOf(CDraloDoc& document, int blockId) {
    std::string text, codes, applications;
    document.GetFormat()->DescribeFormatString(blockId, text, codes, applications, nullptr);
    return text;
  }
  // The fixture format in its edit window, shown, its first output string chosen in the tree;
  // null when it did not open.
  CDraloDoc* OpenAtFirstOutputString() {
    if (!Start() || app_->OpenDocumentFile(WriteFixtureFormat()) == nullptr) return nullptr;
    Frame().show();
    settle();
    CDraloDoc* document = EditDocuments().front();
    clickNode(*document->GetTreeView(), kFirstOutputString);
    settle();
    return document;
  }
  std::vector<QString> windowTitles() {
    std::vector<QString> titles;
    for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList()) titles.push_back(window->windowTitle());
    return titles;
  }
};

TEST_F(DraloJourney, OpenEditOpenAgainSaveAsAChineseNameCloseReopenAndCompare) {
  const std::string folder = suite_.file("数据");
  const std::string path = WriteFixtureFormat("数据/fix.frt");
  const std::string fixture = ReadBytes(path);
  ASSERT_TRUE(Start());
  QApplication::setActiveWindow(&Frame());
  ModalScripts dialogs;

  // Ctrl+O and the path typed into the open dialog.
  dialogs.add(fileDialog(QString::fromStdString(path)));
  shortcut(Qt::Key_O);
  ASSERT_EQ(EditDocuments().size(), 1u) << "the format opened";
  CDraloDoc& document = *EditDocuments().front();
  EXPECT_EQ(document.GetPathName(), path);

  // " UNSAVED" typed at the end of 输出格式字串 1; moving on stores it.
  CDraloViewTree& tree = *document.GetTreeView();
  clickNode(tree, kFirstOutputString);
  CDraloEditControl& editor = document.GetEditView()->Control();
  editor.setFocus();
  QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&editor, QStringLiteral(" UNSAVED"));
  clickNode(tree, 3);
  const std::string edited = std::string(kFixtureString) + " UNSAVED";
  EXPECT_EQ(stringOf(document, kFirstOutputString), edited);
  EXPECT_EQ(windowTitles(), std::vector<QString>{QStringLiteral("fix.frt*")});

  // The same file opened again: its window, with the unsaved work, not a second one.
  dialogs.add(fileDialog(QString::fromStdString(path)));
  shortcut(Qt::Key_O);
  EXPECT_EQ(EditDocuments().size(), 1u);
  EXPECT_EQ(windowTitles(), std::vector<QString>{QStringLiteral("fix.frt*")});
  EXPECT_EQ(activeDocument(), &document);
  EXPECT_EQ(stringOf(document, kFirstOutputString), edited);
  // The recent files stand in the File menu where "打开文档" held their place; that entry
  // is no command of its own.
  const auto entries = menuEntries(QStringLiteral("(&F)文件"));
  const std::pair<QString, bool> recent{QStringLiteral("&1 ") + QString::fromStdString(platform::fs::shownPath(path)), true};
  EXPECT_NE(std::find(entries.begin(), entries.end(), recent), entries.end());
  for (const auto& [text, enabled] : entries) EXPECT_NE(text, QStringLiteral("打开文档"));

  // Save As through the real dialog: it starts in the format's folder; a Chinese name typed.
  std::string startedIn;
  dialogs.add(fileDialog(QStringLiteral("测量格式二.frt"), &startedIn));
  clickMenu(QStringLiteral("(&F)文件"), QStringLiteral("另存为…"));
  EXPECT_EQ(startedIn, folder) << "Save As starts in the document's folder";
  const std::string copy = folder + "/测量格式二.frt";
  ASSERT_TRUE(std::filesystem::exists(copy)) << "Save As wrote the new file";
  EXPECT_EQ(ReadBytes(path), fixture) << "the opened file is left as it was";
  EXPECT_EQ(document.GetPathName(), copy);
  EXPECT_EQ(windowTitles(), std::vector<QString>{QStringLiteral("测量格式二.frt")});

  // Closed (nothing to ask) and opened again from the new file: the edited string is there.
  clickMenu(QStringLiteral("(&F)文件"), QStringLiteral("(&C)关闭"));
  ASSERT_TRUE(EditDocuments().empty());
  dialogs.add(fileDialog(QString::fromStdString(copy)));
  shortcut(Qt::Key_O);
  ASSERT_EQ(EditDocuments().size(), 1u);
  EXPECT_EQ(stringOf(*EditDocuments().front(), kFirstOutputString), edited);
  EXPECT_EQ(windowTitles(), std::vector<QString>{QStringLiteral("测量格式二.frt")});

  // A new format's Save As starts in the folder used last.
  shortcut(Qt::Key_N);
  ASSERT_EQ(EditDocuments().size(), 2u);
  startedIn.clear();
  dialogs.add(fileDialog(QString(), &startedIn));
  clickMenu(QStringLiteral("(&F)文件"), QStringLiteral("另存为…"));
  EXPECT_EQ(startedIn, folder);
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
  EXPECT_EQ(dialogs.pending(), 0u);
}

// One window per file, however the file is named: the same path, another spelling, a link.
TEST_F(DraloJourney, OpeningAnOpenFormatBringsItsWindowForward) {
  const std::string path = WriteFixtureFormat("数据/fix.frt");
  const std::string other = WriteFixtureFormat("数据/other.frt");
  ASSERT_TRUE(Start({path}));
  ASSERT_NE(app_->OpenDocumentFile(other), nullptr);
  ASSERT_EQ(EditDocuments().size(), 2u);
  CDraloDoc* first = EditDocuments().front();
  first->SetModifiedFlag(true);
  for (const uitest::FileSpelling& spelling : uitest::openFileSpellings(path)) {
    Frame().MdiArea()->setActiveSubWindow(Frame().MdiArea()->subWindowList().back());
    EXPECT_EQ(app_->OpenDocumentFile(spelling.path), first) << spelling.what;
    EXPECT_EQ(EditDocuments().size(), 2u) << spelling.what;
    EXPECT_EQ(activeDocument(), first) << spelling.what << ": its window came forward";
    EXPECT_TRUE(first->IsModified()) << spelling.what << ": nothing was read again";
  }
}

// The 窗口 menu lists the open formats by caption, numbered, the active one checked; choosing
// one brings its window forward, and Ctrl+F6 goes on to the next window.
TEST_F(DraloJourney, TheWindowMenuListsTheOpenWindowsAndCtrlF6GoesToTheNext) {
  const std::string path = WriteFixtureFormat("数据/甲.frt");
  const std::string other = WriteFixtureFormat("数据/乙.frt");
  ASSERT_TRUE(Start({path}));
  ASSERT_NE(app_->OpenDocumentFile(other), nullptr);
  Frame().show();
  settle();
  QApplication::setActiveWindow(&Frame());
  const QString menu = QStringLiteral("(&W)窗口");
  using Listed = std::vector<std::pair<QString, bool>>;
  EXPECT_EQ(testsupport::listedWindows(Frame(), menu),
            (Listed{{QStringLiteral("&1 甲.frt"), false}, {QStringLiteral("&2 乙.frt"), true}}));
  ASSERT_TRUE(testsupport::chooseListedWindow(Frame(), menu, 1));
  settle();
  ASSERT_NE(activeDocument(), nullptr);
  EXPECT_EQ(activeDocument()->GetPathName(), path);
  clickNode(*activeDocument()->GetTreeView(), kFirstOutputString);
  shortcut(Qt::Key_F6);
  ASSERT_NE(activeDocument(), nullptr);
  EXPECT_EQ(activeDocument()->GetPathName(), other) << "Ctrl+F6";
  EXPECT_EQ(testsupport::listedWindows(Frame(), menu),
            (Listed{{QStringLiteral("&1 甲.frt"), false}, {QStringLiteral("&2 乙.frt"), true}}));
}

// A file named on the command line in bytes that are no UTF-8 (a GBK name copied from
// another machine) opens: the arguments keep their bytes.
TEST_F(DraloJourney, AFormatNamedInGbkBytesOnTheCommandLineOpens) {
  const std::string path = WriteFixtureFormat("数据/\xB2\xE2\xC1\xBF.frt");  // 测量 in GBK
  const char* argv[] = {"Dralo", path.c_str()};
  ASSERT_TRUE(Start(platform::ui::Application::ArgumentsOf(2, argv)));
  ASSERT_EQ(EditDocuments().size(), 1u) << "the file opened";
  EXPECT_EQ(EditDocuments().front()->GetPathName(), path);
  EXPECT_TRUE(prompt_.shown().empty());
  EXPECT_EQ(EditDocuments().front()->GetTitle(), QStringLiteral("测量.frt")) << "the caption reads as the name";
}

// Where the program's file dialogs start, each opened twice with a folder changed between:
// the first opening walks to another folder ("其他") and chooses a file there. Open (a new
// window), the print to a file and Save As of the format named on the command line start in
// that format's folder (格式), the active document's, though the last dialogs of their kinds
// chose 其他 (Save As first on a new format, which has no folder).
TEST_F(DraloJourney, EachFileDialogStartsInItsDocumentsFolderElseWhereTheLastOfItsKindChose) {
  namespace ui = platform::ui;
  const std::string path = WriteFixtureFormat("格式/甲.frt");
  const std::string other = suite_.file("其他");
  WriteFixtureFormat("其他/乙.frt");
  const char* argv[] = {"Dralo", path.c_str()};
  ASSERT_TRUE(Start(platform::ui::Application::ArgumentsOf(2, argv)));
  Frame().show();
  settle();
  ASSERT_EQ(EditDocuments().size(), 1u);
  CDraloDoc* named = EditDocuments().front();
  using Script = std::function<void(QWidget&)>;
  const auto onNamed = [this, named] {
    named->GetDocTemplate()->ActivateDocument(named);
    QApplication::setActiveWindow(&Frame());
    named->GetEditView()->Control().setFocus();
    settle();
  };
  const auto run = [this](int command, std::vector<Script> scripts) {
    testsupport::ModalScripts dialogs;
    for (Script& script : scripts) dialogs.add(std::move(script));
    QApplication::setActiveWindow(&Frame());
    Frame().UpdateCommandUi();
    EXPECT_TRUE(Frame().ExecuteCommand(command)) << command;
    settle(100);
    EXPECT_EQ(dialogs.unexpected(), 0) << command;
    EXPECT_EQ(dialogs.pending(), 0u) << command;
  };
  const auto printTo = [&](Script script) {
    onNamed();
    run(ui::ID_FILE_PRINT, {[](QWidget& window) {
                              platform::ui::applicationPrinter().setOutputFormat(QPrinter::PdfFormat);
                              testsupport::printToAFile(window);
                            },
                            std::move(script)});
  };
  struct Row {
    const char* dialog;
    std::function<void(Script)> first;
    std::function<void(Script)> second;
    QString chosen;
    std::string secondStart;
    std::string firstStart;  // empty: not the first's folder alone
  } rows[] = {
      {"Open in a new window",
       [&](Script script) {
         onNamed();
         run(ui::ID_FILE_OPEN, {std::move(script)});
       },
       [&](Script script) {
         onNamed();
         run(ui::ID_FILE_OPEN, {std::move(script)});
       },
       QStringLiteral("乙.frt"), suite_.file("格式"), suite_.file("格式")},
      {"Print to a file", printTo, printTo, QStringLiteral("甲.pdf"), suite_.file("格式"), suite_.file("格式")},
      {"Save As of the format named on the command line",
       [&](Script script) {
         run(ui::ID_FILE_NEW, {});
         run(ui::ID_FILE_SAVE_AS, {std::move(script)});
       },
       [&](Script script) {
         onNamed();
         run(ui::ID_FILE_SAVE_AS, {std::move(script)});
       },
       QStringLiteral("丙.frt"), suite_.file("格式"), {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    std::filesystem::path first, second;
    row.first(testsupport::fileDialogWalk({QString::fromStdString(other), row.chosen}, &first));
    EXPECT_TRUE(std::filesystem::exists(other + "/" + row.chosen.toStdString())) << "chosen in 其他";
    row.second(testsupport::fileDialogStep(QString(), &second));
    EXPECT_NE(first, other);
    if (!row.firstStart.empty()) EXPECT_EQ(first, row.firstStart);
    EXPECT_EQ(second, row.secondStart);
  }
  EXPECT_EQ(named->GetPathName(), path) << "the named format kept its file";
  platform::ui::applicationPrinter().setOutputFileName(QString());
}

// A format named in GBK bytes (a Chinese name, and 乗 whose second byte is 0x5C) is edited,
// saved with Ctrl+S under those bytes, closed and reopened from the recent-file menu, which
// shows the name as it reads; the bytes it holds are those of its twin named in UTF-8 and
// edited alike (the format's name it carries is the same text), and no message was shown.
TEST_F(DraloJourney, AFormatNamedInGbkBytesIsEditedSavedAndReopenedByItsBytes) {
  const struct {
    std::string gbk;
    std::string utf8;
  } names[] = {{"\xB2\xE2\xC1\xBF", "测量"}, {"\x81\x5C", "乗"}};
  ASSERT_TRUE(Start());
  QApplication::setActiveWindow(&Frame());
  const std::string edited = std::string(kFixtureString) + " SAVED";
  const auto editAndSave = [&](const std::string& path, const QString& caption) {
    ASSERT_NE(app_->OpenDocumentFile(path), nullptr) << "the file opened";
    CDraloDoc* document = activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), path);
    CDraloViewTree& tree = *document->GetTreeView();
    clickNode(tree, kFirstOutputString);
    CDraloEditControl& editor = document->GetEditView()->Control();
    editor.setFocus();
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor, QStringLiteral(" SAVED"));
    clickNode(tree, 3);
    EXPECT_EQ(windowTitles(), std::vector<QString>{caption + QLatin1Char('*')});
    shortcut(Qt::Key_S);
    EXPECT_FALSE(document->IsModified()) << "Ctrl+S saved it";
    EXPECT_EQ(windowTitles(), std::vector<QString>{caption});
    clickMenu(QStringLiteral("(&F)文件"), QStringLiteral("(&C)关闭"));
    ASSERT_TRUE(EditDocuments().empty());
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name.utf8);
    const QString caption = QString::fromStdString(name.utf8) + QStringLiteral(".frt");
    const std::string path = WriteFixtureFormat("数据/" + name.gbk + ".frt");
    const std::string twin = WriteFixtureFormat("数据/" + name.utf8 + ".frt");
    // Beside its twin, the GBK-named one's caption is marked.
    const QString marked = caption + QStringLiteral(" (GBK)");
    editAndSave(path, marked);
    ASSERT_TRUE(std::filesystem::exists(path)) << "saved under its own bytes";
    EXPECT_FALSE(std::filesystem::exists(suite_.file("数据/" + name.utf8 + ".frt.tmp")));

    // Reopened from the recent-file menu, whose entry reads as the name's drive path, marked
    // (GBK) beside its UTF-8 twin.
    clickMenu(QStringLiteral("(&F)文件"),
              QStringLiteral("&1 ") + QString::fromStdString(platform::fs::shownPathMarked(path)));
    ASSERT_EQ(EditDocuments().size(), 1u) << "the recent entry opened it";
    EXPECT_EQ(EditDocuments().front()->GetPathName(), path);
    EXPECT_EQ(stringOf(*EditDocuments().front(), kFirstOutputString), edited);
    EXPECT_EQ(windowTitles(), std::vector<QString>{marked});
    clickMenu(QStringLiteral("(&F)文件"), QStringLiteral("(&C)关闭"));

    editAndSave(twin, caption);
    EXPECT_EQ(ReadBytes(path), ReadBytes(twin)) << "the GBK-named file holds what its UTF-8-named twin holds";
  }
  EXPECT_TRUE(prompt_.shown().empty()) << (prompt_.shown().empty() ? std::string() : prompt_.shown().front().text);
}

// A format named in GBK bytes (乗.frt, whose second byte is 0x5C) in a folder named in GBK
// bytes (数据), found and opened through the file dialog by the names it shows, edited and
// saved; Save As with the name it offers unchanged keeps its bytes (the replace question
// answered Yes), Save As with a name typed beside it; both found in the folder, reopened.
TEST_F(DraloJourney, AGbkNamedFormatInAGbkFolderIsOpenedSavedAsUnderItsBytesAndAnotherNameAndReopened) {
  const std::string gbkFolder = "\xCA\xFD\xBE\xDD";
  const std::string folder = suite_.file(gbkFolder);
  const std::string path = WriteFixtureFormat(gbkFolder + "/\x81\x5C.frt");
  ASSERT_TRUE(Start());
  QApplication::setActiveWindow(&Frame());
  ModalScripts dialogs;
  const auto walkTo = [&](const QStringList& typed) {
    dialogs.add(testsupport::fileDialogWalk(typed));
    shortcut(Qt::Key_O);
  };
  walkTo({QString::fromStdString(std::filesystem::path(folder).parent_path().string()), QStringLiteral("数据"),
          QStringLiteral("乗.frt")});
  ASSERT_EQ(EditDocuments().size(), 1u) << "the format opened";
  CDraloDoc& document = *EditDocuments().front();
  EXPECT_EQ(document.GetPathName(), path);
  EXPECT_EQ(windowTitles(), std::vector<QString>{QStringLiteral("乗.frt")});

  CDraloViewTree& tree = *document.GetTreeView();
  clickNode(tree, kFirstOutputString);
  CDraloEditControl& editor = document.GetEditView()->Control();
  editor.setFocus();
  QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&editor, QStringLiteral(" GBK"));
  clickNode(tree, 3);
  shortcut(Qt::Key_S);
  EXPECT_FALSE(document.IsModified()) << "Ctrl+S saved it";
  const std::string saved = ReadBytes(path);

  // Save As keeping the offered name: the dialog shows it as it reads and in its own folder;
  // the file keeps its bytes.
  QString offered;
  std::filesystem::path startedIn;
  dialogs.add(testsupport::acceptOfferedName(&offered, &startedIn));
  prompt_.queue(platform::prompt::Answer::Yes);
  clickMenu(QStringLiteral("(&F)文件"), QStringLiteral("另存为…"));
  ASSERT_EQ(prompt_.shown().size(), 1u) << "no question whether to replace it";
  EXPECT_EQ(prompt_.shown()[0].text, platform::ui::texts::replaceExisting(path));
  prompt_.clear();
  EXPECT_EQ(offered, QStringLiteral("乗.frt"));
  EXPECT_EQ(startedIn, folder) << "Save As starts in the document's folder";
  EXPECT_EQ(document.GetPathName(), path);
  EXPECT_EQ(ReadBytes(path), saved);

  // Save As under a name typed beside it: the extension added as the kind's files have it.
  dialogs.add(fileDialog(QStringLiteral("乗二")));
  clickMenu(QStringLiteral("(&F)文件"), QStringLiteral("另存为…"));
  const std::string copy = folder + "/乗二.frt";
  EXPECT_EQ(document.GetPathName(), copy);
  EXPECT_TRUE(std::filesystem::is_regular_file(copy));
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"\x81\x5C.frt", "乗二.frt"}));

  // Closed, and the first reopened through the dialog, which starts in that folder.
  clickMenu(QStringLiteral("(&F)文件"), QStringLiteral("(&C)关闭"));
  ASSERT_TRUE(EditDocuments().empty());
  dialogs.add(testsupport::fileDialogWalk({QStringLiteral("乗.frt")}, &startedIn));
  shortcut(Qt::Key_O);
  EXPECT_EQ(startedIn, folder);
  ASSERT_EQ(EditDocuments().size(), 1u);
  EXPECT_EQ(EditDocuments().front()->GetPathName(), path);
  EXPECT_EQ(stringOf(*EditDocuments().front(), kFirstOutputString), std::string(kFixtureString) + " GBK");
  EXPECT_EQ(dialogs.unexpected(), 0) << testing::PrintToString(dialogs.classes());
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_TRUE(prompt_.shown().empty()) << (prompt_.shown().empty() ? std::string() : prompt_.shown().front().text);
}

// The program's commands and the handlers they reach: the program object's, the edit
// document's and its tree's, the edit window's (its panes and its print, which goes to the
// pane with the focus), the preview view's print and the framework's standard ones.
const testsupport::CommandTable& draloCommands() {
  namespace ui = platform::ui;
  static const testsupport::CommandTable table = [] {
    testsupport::CommandTable rows = {
        {ui::ID_FILE_NEW, "DraloApp.cpp"},
        {ui::ID_FILE_OPEN, "platform/ui/Application.cpp"},
        {ui::ID_FILE_CLOSE, "platform/ui/Document.cpp"},
        {ui::ID_FILE_SAVE, "DraloDoc.cpp"},
        {ui::ID_FILE_SAVE_AS, "DraloDoc.cpp"},
        {ui::ID_FILE_PRINT, "editor/ChildFrame.cpp|platform/ui/Printing.cpp"},
        {ui::ID_FILE_PRINT_SETUP, "DraloApp.cpp"},
        {ui::ID_APP_EXIT, "platform/ui/Application.cpp"},
        {ui::ID_APP_ABOUT, "DraloApp.cpp"},
        {ui::ID_VIEW_TOOLBAR, "editor/MainFrame.cpp"},
        {ui::ID_VIEW_STATUS_BAR, "platform/ui/MainFrame.cpp"},
        {ui::ID_WINDOW_NEW, "editor/MainFrame.cpp"},
        {ui::ID_WINDOW_CASCADE, "platform/ui/MainFrame.cpp"},
        {ui::ID_WINDOW_TILE_HORZ, "platform/ui/MainFrame.cpp"},
        {ui::ID_WINDOW_ARRANGE, "platform/ui/MainFrame.cpp"},
        {dralo::ID_NEXT_PANE, "editor/ChildFrame.cpp"},
        {dralo::ID_PREV_PANE, "editor/ChildFrame.cpp"},
        {dralo::ID_HELP, "DraloApp.cpp"},
        {dralo::ID_CONTEXT_HELP, "DraloApp.cpp"},
    };
    for (int id : {dralo::ID_FORMAT_EXPORT_PREVIEW, dralo::ID_POOL_LOAD, dralo::ID_POOL_SAVE, dralo::ID_ASSIGN_APPLICATIONS, dralo::ID_VARIABLE_DEFAULTS,
                   dralo::ID_FORMAT_SETTINGS, dralo::ID_CLEAR_STRING, dralo::ID_FORMAT_PROPERTIES})
      rows.push_back({id, "DraloViewTree.cpp"});
    return rows;
  }();
  return table;
}

// Every entry of the menu bar and of the tree's pop-up menu, and every key, reaches the
// handler of the program's table: without a window, in an edit window with each of its
// panes focused, and in the export preview.
TEST_F(DraloJourney, EveryMenuEntryPopUpEntryAndKeyReachesItsOwnHandler) {
  namespace ui = platform::ui;
  ASSERT_TRUE(Start());
  // Every entry shows the text of the menu the bar shows now.
  const testsupport::MenuTexts texts{[this] { return *ui::findMenu(Frame().CurrentMenu()); }, dralo::ID_RECENT_FILES};
  QApplication::setActiveWindow(&Frame());
  const testsupport::WalkState none{"no window", {ui::ID_FILE_NEW, ui::ID_FILE_OPEN, ui::ID_APP_EXIT}};
  testsupport::walkMenuBar(Frame(), draloCommands(), none, texts);
  testsupport::walkShortcuts(Frame(), draloCommands(), none);

  ASSERT_NE(app_->OpenDocumentFile(WriteFixtureFormat()), nullptr);
  Frame().show();
  settle();
  CDraloDoc& document = *EditDocuments().front();
  CDraloViewTree& tree = *document.GetTreeView();
  clickNode(tree, kFirstOutputString);
  // Print is no entry of an edit window's menu: its key, Ctrl+P, prints the focused pane.
  const std::set<int> editing = {ui::ID_FILE_SAVE, ui::ID_FILE_SAVE_AS, ui::ID_FILE_CLOSE};
  struct Pane {
    QWidget* focus;
    const char* name;
  } panes[] = {{tree.TreeWidget(), "the tree"},
               {&document.GetEditView()->Control(), "the editor"},
               {&document.GetSampleView()->TextControl(), "the sample"}};
  for (const Pane& pane : panes) {
    pane.focus->setFocus();
    settle();
    const testsupport::WalkState state{std::string("an edit window, ") + pane.name + " focused", editing};
    testsupport::walkMenuBar(Frame(), draloCommands(), state, texts);
    testsupport::walkShortcuts(Frame(), draloCommands(), state);
  }
  testsupport::walkPopupMenu(
      [&] {
        QTreeWidget& widget = *tree.TreeWidget();
        const QPoint at = widget.visualItemRect(widget.currentItem()).center();
        QContextMenuEvent press(QContextMenuEvent::Mouse, at, widget.viewport()->mapToGlobal(at));
        QApplication::sendEvent(widget.viewport(), &press);
      },
      draloCommands(), {"the tree's pop-up menu", {dralo::ID_FORMAT_EXPORT_PREVIEW, dralo::ID_CLEAR_STRING}});

  ASSERT_TRUE(Frame().ExecuteCommand(dralo::ID_FORMAT_EXPORT_PREVIEW));
  settle();
  const testsupport::WalkState preview{"the export preview", {ui::ID_FILE_CLOSE, ui::ID_FILE_PRINT, ui::ID_APP_EXIT}};
  testsupport::walkMenuBar(Frame(), draloCommands(), preview, texts);
  testsupport::walkShortcuts(Frame(), draloCommands(), preview);
  testsupport::expectNoMenuIdCollisions();
}

// A changed format closed by File > 关闭 or by the window's close box asks once whether to
// save and does as answered: 取消 keeps the window and the file, 否 closes without saving,
// 是 saves and closes.
TEST_F(DraloJourney, ClosingAChangedFormatAsksOnceAndDoesAsAnswered) {
  ASSERT_TRUE(Start());
  QApplication::setActiveWindow(&Frame());
  const std::string edited = std::string(kFixtureString) + " CHANGED";
  for (const testsupport::ClosingCase& row : testsupport::closingCases(true)) {
    SCOPED_TRACE(row.label());
    const std::string path = WriteFixtureFormat("数据/改动.frt");
    const std::string original = ReadBytes(path);
    ASSERT_NE(app_->OpenDocumentFile(path), nullptr);
    CDraloDoc* document = activeDocument();
    ASSERT_NE(document, nullptr);
    CDraloViewTree& tree = *document->GetTreeView();
    clickNode(tree, kFirstOutputString);
    CDraloEditControl& editor = document->GetEditView()->Control();
    editor.setFocus();
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor, QStringLiteral(" CHANGED"));
    clickNode(tree, 3);
    ASSERT_TRUE(document->IsModified());

    const std::vector<std::string> asked = testsupport::questionsAsked({row.answer}, [&] {
      if (row.byMenu)
        clickMenu(QStringLiteral("(&F)文件"), QStringLiteral("(&C)关闭"));
      else
        Frame().MdiArea()->activeSubWindow()->close();
      settle(100);
    });
    EXPECT_EQ(asked.size(), 1u) << testing::PrintToString(asked);
    EXPECT_EQ(EditDocuments().size(), row.windowStays ? 1u : 0u);
    EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), row.windowStays ? 1 : 0);
    if (row.saved) {
      ASSERT_NE(app_->OpenDocumentFile(path), nullptr);
      EXPECT_EQ(stringOf(*EditDocuments().front(), kFirstOutputString), edited);
    } else {
      EXPECT_EQ(ReadBytes(path), original);
    }
    // The next case starts without a window.
    if (!EditDocuments().empty()) {
      EditDocuments().front()->SetModifiedFlag(false);
      clickMenu(QStringLiteral("(&F)文件"), QStringLiteral("(&C)关闭"));
    }
    ASSERT_TRUE(EditDocuments().empty());
  }
}

// Prints by Ctrl+P where the keyboard focus is, to target through the print dialog's "print to
// file" printer; the printout's text as pdftotext reads it with options.
QString printedByCtrlP(platform::prompt::ScriptedPrompt& prompt, QWidget& frame, const std::string& target,
                       const QStringList& options) {
  testsupport::PrintTargetRun print(testsupport::kPrintTargetCases[0], target);
  prompt.clear();
  QApplication::setActiveWindow(&frame);
  print.run(prompt, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier); });
  print.expectOutcome(prompt);
  QProcess text;
  text.start(QStringLiteral("pdftotext"), options + QStringList{QString::fromStdString(target), QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(30000));
  return QString::fromUtf8(text.readAllStandardOutput());
}

// Ctrl+P in an edit window prints the pane with the focus: the format string being edited,
// to a file through the print dialog's "print to file" printer.
TEST_F(DraloJourney, CtrlPInAnEditWindowPrintsTheEditedString) {
  CDraloDoc* opened = OpenAtFirstOutputString();
  ASSERT_NE(opened, nullptr);
  CDraloDoc& document = *opened;
  document.GetEditView()->Control().setFocus();
  settle();
  const QString printed = printedByCtrlP(prompt_, Frame(), suite_.file("格式字串.pdf"), {QStringLiteral("-layout")});
  // The editor shows its marks for spaces and variables: the string's own text is there.
  EXPECT_TRUE(printed.contains(QStringLiteral("PT")));
}

// Ctrl+P prints the pane with the focus: the sample's text with the sample focused, the
// edited string with the editor or the tree focused.
TEST_F(DraloJourney, CtrlPPrintsThePaneWithTheFocus) {
  CDraloDoc* opened = OpenAtFirstOutputString();
  ASSERT_NE(opened, nullptr);
  CDraloDoc& document = *opened;
  // A pane's text as the printout's text reads it: without its blanks and line ends.
  const auto compact = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))).toStdString(); };
  const std::string edited = compact(document.GetEditView()->TextControl().toPlainText());
  const std::string sample = compact(document.GetSampleView()->TextControl().toPlainText());
  ASSERT_FALSE(sample.empty());
  ASSERT_NE(edited, sample);
  const struct {
    QWidget* focus;
    const char* name;
    std::string printed;
  } panes[] = {{document.GetTreeView()->TreeWidget(), "the tree", edited},
               {&document.GetEditView()->Control(), "the editor", edited},
               {&document.GetSampleView()->TextControl(), "the sample", sample}};
  int n = 0;
  for (const auto& pane : panes) {
    SCOPED_TRACE(pane.name);
    pane.focus->setFocus();
    settle();
    EXPECT_EQ(compact(printedByCtrlP(prompt_, Frame(), suite_.file("窗格" + std::to_string(++n) + ".pdf"), {})),
              pane.printed);
  }
}

}  // namespace
}  // namespace dralo::test
