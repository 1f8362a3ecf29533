// Halvo as a surveyor uses it, through the program's own frame: the alignment editor chosen
// from the menu, an alignment opened with Ctrl+O, a point typed and added, the main points
// computed with "=>", both tables saved (Ctrl+S and the tool bar), the editor started afresh
// with New and the files opened again; the tables printed from the tool bar; files that
// cannot be opened, rows that are no rows and transitions of negative length refused, each
// naming what it refused, without the user's work being lost.

#include "tools/testsupport/CommandWalk.h"
#include "maker/uxk002/CustomFileDialog.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/FileDialogTexts.h"
#include "road-alignment/app/CommSettingsDlg.h"
#include "road-alignment/app/FixPtView.h"
#include "road-alignment/app/HalvoApp.h"
#include "road-alignment/app/HalvoFrame.h"
#include "road-alignment/app/HalvoIds.h"
#include "road-alignment/app/HalvoView.h"
#include "road-alignment/engine/AlignmentFile.h"
#include "road-alignment/app/tests/HalvoTestHost.h"
#include "road-alignment/engine/HalvoTexts.h"
#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/PrintTarget.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace halvo {
namespace {

namespace ui = platform::ui;
using platform::prompt::Answer;
using testsupport::ModalScripts;

// A file dialog answered as the user answers it: the name typed (a path pasted), then Return
// once the script is done, for 打开 or 保存.
std::function<void(QWidget&)> fileDialog(const std::string& path) {
  return testsupport::fileDialogStep(QString::fromStdString(path), nullptr, true);
}

// The road-alignment instrument's scenario: one session that sends records, each ended by "!".
nlohmann::json downloadOf(const nlohmann::json& records) {
  return {{"personality", "road-alignment"},
          {"sessions", nlohmann::json::array({nlohmann::json{{"download", {{"mark", "!"}, {"records", records}}}}})}};
}

QString pdfText(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) return QStringLiteral("pdftotext failed");
  return QString::fromUtf8(process.readAllStandardOutput());
}

class HalvoJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitInstance({}));
    ASSERT_NE(frame(), nullptr);
    activate();
  }

  CMainFrame* frame() const { return app_.MainFrame(); }
  CFixPtView* editor() const { return frame()->alignmentEditor(); }
  QWidget* control(int id) const { return editor()->GetDlgItem(id); }
  QTableView* table(int id) const { return static_cast<QTableView*>(control(id)); }
  QString text(int id) const { return qobject_cast<QLineEdit*>(control(id))->text(); }

  // The frame made the active window, as the user's click on it does once a dialog closed.
  void activate() {
    if (QApplication::activeWindow() == frame()) return;
    QWidget* focus = frame()->focusWidget();
    QApplication::setActiveWindow(frame());
    frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    if (focus) focus->setFocus();
  }

  // The entry of a menu of the bar, by the texts the user reads.
  QAction* menuEntry(const QString& menu, const QString& entry) const {
    for (QAction* top : frame()->menuBar()->actions()) {
      if (!top->menu() || top->text() != menu) continue;
      emit top->menu()->aboutToShow();
      for (QAction* action : top->menu()->actions())
        if (action->text() == entry) return action;
    }
    return nullptr;
  }

  QToolButton* toolButton(int id) const {
    auto* bar = frame()->findChild<QToolBar*>(QStringLiteral("toolBar"));
    return bar ? qobject_cast<QToolButton*>(bar->widgetForAction(frame()->CommandAction(id))) : nullptr;
  }

  void clickToolButton(int id) {
    activate();
    frame()->UpdateCommandUi();
    QToolButton* button = toolButton(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  void key(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    activate();
    frame()->UpdateCommandUi();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame();
    QTest::keyClick(target, static_cast<Qt::Key>(keyCode), modifiers);
  }

  void click(int id) { QTest::mouseClick(control(id), Qt::LeftButton); }

  // A click into a table: the table the user works in from now on.
  void clickIntoTable(int id) {
    activate();
    QTest::mouseClick(table(id)->viewport(), Qt::LeftButton);
  }

  // The first message shown, for a failing check's report.
  std::string firstShown() const { return prompt_.shown().empty() ? std::string() : prompt_.shown().front().text; }

  // Types into an entry field as the user does: a click into it, its text selected, the keys
  // (into the edit of an editable list).
  void type(int id, const QString& keys) {
    QWidget* field = control(id);
    if (auto* list = qobject_cast<QComboBox*>(field)) field = list->lineEdit();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, keys);
  }

  void addPoint(const QStringList& cells) {
    const int ids[] = {IDC_IP_CHAINAGE, IDC_IP_X, IDC_IP_Y, IDC_IP_DEFLECTION, IDC_IP_RADIUS, IDC_IP_L1, IDC_IP_L2};
    for (int i = 0; i < 7; ++i) type(ids[i], cells[i]);
    click(IDC_IP_ADD);
  }
  // A main point: chainage, the type's position in its list, radius, X, Y.
  void addMainPoint(const QStringList& cells, int type) {
    const int ids[] = {IDC_MP_CHAINAGE, IDC_MP_RADIUS, IDC_MP_X, IDC_MP_Y};
    const QStringList texts = {cells[0], cells[1], cells[2], cells[3]};
    for (int i = 0; i < 4; ++i) this->type(ids[i], texts[i]);
    qobject_cast<QComboBox*>(control(IDC_MP_TYPE))->setCurrentIndex(type);
    click(IDC_MP_ADD);
  }

  // Saves or opens a table through its own button and the file dialog.
  void throughButton(int button, const std::string& path) {
    ModalScripts dialogs;
    dialogs.add(fileDialog(path));
    click(button);
    EXPECT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  }

  // Opens the alignment editor from 预处理 / 平面定线.
  void showEditor() {
    QAction* entry = menuEntry(QString::fromUtf8("预处理(&P)"), QString::fromUtf8("平面定线"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    ASSERT_NE(editor(), nullptr);
  }

  // Opens path into the intersection-point table with its own 打开 button.
  void openPoints(const std::string& path) {
    ModalScripts dialogs;
    dialogs.add(fileDialog(path));
    click(IDC_IP_OPEN);
    EXPECT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  }

  // The terminal's port opened with 打开串口 and the settings dialog's defaults, then the
  // instrument's session started; the terminal, or null after the failure that says why.
  CHalvoView* receiveFrom(simulator::testing::SimulatedInstrument& instrument) {
    CHalvoView* terminal = frame()->terminalView();
    if (!instrument.started() || terminal == nullptr) {
      ADD_FAILURE() << "no instrument or no terminal";
      return nullptr;
    }
    EXPECT_TRUE(testsupport::whileModal<CCommSettingsDlg>(
        [](CCommSettingsDlg& dialog) { dialog.accept(); },
        [&] { QTest::mouseClick(terminal->GetDlgItem(IDC_OPEN_CLOSE), Qt::LeftButton); }));
    if (!frame()->link().isOpen()) {
      ADD_FAILURE() << "the port did not open";
      return nullptr;
    }
    instrument.nextSession();
    return terminal;
  }

  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::ScopedRegistry registry_;
  testsupport::TempDir dir_;
  // The user's files lie on a drive: every box names them by their drive paths.
  platform::fs::ScopedDrive drive_{'D', dir_.path()};
  platform::prompt::ScriptedPrompt prompt_;
  CHalvoApp app_;
};

TEST_F(HalvoJourney, OpenAddComputeSaveReopenAndPrintThroughTheFrame) {
  EXPECT_EQ(frame()->size(), QSize(850, 650));
  // The tool bar's file commands carry Chinese tips.
  const std::pair<int, const char*> tips[] = {{ui::ID_FILE_NEW, "新建"}, {ui::ID_FILE_OPEN, "打开"},
                                              {ui::ID_FILE_SAVE, "保存"}, {ui::ID_FILE_PRINT, "打印"}};
  for (const auto& [id, tip] : tips) {
    ASSERT_NE(toolButton(id), nullptr) << id;
    EXPECT_EQ(toolButton(id)->toolTip().left(2), QString::fromUtf8(tip)) << toolButton(id)->toolTip().toStdString();
  }

  const std::string ipt = dir_.write("线路/交点.ipt", "0,4000,5000,0,0,0,0\r\n2000,6000,6000,0,0,0,0\r\n");
  showEditor();

  // Ctrl+O in the intersection-point table opens an alignment into it.
  clickIntoTable(IDC_IP_LIST);
  {
    ModalScripts dialogs;
    dialogs.add(fileDialog(ipt));
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  }
  ASSERT_EQ(editor()->rows(TableKind::IntersectionPoints).size(), 2u);
  EXPECT_EQ(text(IDC_IP_FILE), QString::fromUtf8("交点.ipt"));

  // A curve typed in, the main points computed.
  addPoint({"1000", "5000", "5000", "35.2418", "-500", "60", "60"});
  EXPECT_TRUE(prompt_.shownIds().empty()) << firstShown();
  ASSERT_EQ(editor()->rows(TableKind::IntersectionPoints).size(), 3u);
  click(IDC_COMPUTE);
  ASSERT_TRUE(prompt_.shownIds().empty()) << firstShown();
  const std::vector<RowCells> mainPoints = editor()->rows(TableKind::MainPoints);
  ASSERT_EQ(mainPoints.size(), 6u);
  const std::vector<RowCells> points = editor()->rows(TableKind::IntersectionPoints);
  EXPECT_EQ(points[1][0], "1000") << "sorted by chainage";
  for (int id : {IDC_IP_LIST, IDC_MP_LIST})
    EXPECT_EQ(table(id)->horizontalScrollBar()->maximum(), 0) << "the table scrolls sideways";

  // The tool bar's Save writes the table just computed; Ctrl+S in the other table writes that.
  const std::string hln = dir_.file("线路/主点.hln");
  {
    ModalScripts dialogs;
    dialogs.add(fileDialog(hln));
    clickToolButton(ui::ID_FILE_SAVE);
    ASSERT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  }
  EXPECT_EQ(text(IDC_MP_FILE), QString::fromUtf8("主点.hln"));
  const std::string savedIpt = dir_.file("线路/交点二.ipt");
  clickIntoTable(IDC_IP_LIST);
  {
    ModalScripts dialogs;
    dialogs.add(fileDialog(savedIpt));
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  }
  EXPECT_FALSE(editor()->HasUnsavedChanges());
  EXPECT_EQ(dir_.read("线路/交点二.ipt"),
            "0,4000,5000,0,0,0,0\r\n1000,5000,5000,35.2418,-500,60,60\r\n2000,6000,6000,0,0,0,0\r\n");

  // The tool bar's Print prints both tables as they are shown.
  const QString pdf = QString::fromStdString(dir_.file("线路/打印.pdf"));
  {
    ModalScripts dialogs;
    dialogs.add([](QWidget& window) {
      ASSERT_NE(dynamic_cast<QPrintDialog*>(&window), nullptr) << window.metaObject()->className();
      testsupport::printToAFile(window);
    });
    dialogs.add([&](QWidget& window) { testsupport::typeFileName(window, pdf); });
    clickToolButton(ui::ID_FILE_PRINT);
    ASSERT_EQ(dialogs.shown(), 2) << ::testing::PrintToString(dialogs.classes());
  }
  const QString printed = pdfText(pdf);
  for (const char* expected : {"交点数据", "主点数据", "35.2418", "缓和曲线"})
    EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
  EXPECT_TRUE(printed.contains(QString::fromStdString(mainPoints[2][0]))) << printed.toStdString();

  // New starts the editor afresh; the saved files come back as they were shown.
  clickToolButton(ui::ID_FILE_NEW);
  EXPECT_TRUE(prompt_.shownIds().empty()) << "nothing unsaved, nothing asked";
  ASSERT_NE(editor(), nullptr);
  EXPECT_TRUE(editor()->rows(TableKind::IntersectionPoints).empty());
  EXPECT_TRUE(editor()->rows(TableKind::MainPoints).empty());
  clickIntoTable(IDC_MP_LIST);
  {
    ModalScripts dialogs;
    dialogs.add(fileDialog(hln));
    clickToolButton(ui::ID_FILE_OPEN);
    ASSERT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  }
  EXPECT_EQ(editor()->rows(TableKind::MainPoints), mainPoints);
  openPoints(savedIpt);
  EXPECT_EQ(editor()->rows(TableKind::IntersectionPoints), points);
  EXPECT_TRUE(prompt_.shownIds().empty()) << firstShown();
  EXPECT_FALSE(editor()->HasUnsavedChanges());
}


// A table named in GBK bytes (乗.ipt, whose second byte is 0x5C) in a folder named in GBK
// bytes (数据): 打开's dialog filters by the offered *.ipt, the file is found by the names the
// dialog shows and opened, saved over itself (the dialog starting in its folder, Yes to the
// replace question), saved beside it under a typed name, and reopened.
TEST_F(HalvoJourney, AGbkNamedTableInAGbkFolderIsOpenedSavedBesideItAndReopenedThroughTheDialog) {
  const std::string gbkFolder = "\xCA\xFD\xBE\xDD";
  const std::string path = dir_.write(gbkFolder + "/\x81\x5C.ipt", "0,4000,5000,0,0,0,0\r\n2000,6000,6000,0,0,0,0\r\n");
  dir_.write(gbkFolder + "/主点.hln", "");
  const std::filesystem::path folder = std::filesystem::path(dir_.path()) / gbkFolder;
  showEditor();
  clickIntoTable(IDC_IP_LIST);
  QStringList listed;
  {
    ModalScripts dialogs;
    dialogs.add([&](QWidget& window) {
      platform::ui::FileDialog* dialog = testsupport::listedFileDialog(window);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->nameEdit()->text(), QStringLiteral("*.ipt"));
      testsupport::fileDialogWalk({QString::fromStdString(dir_.path()), QStringLiteral("数据")})(window);
      ASSERT_NE(testsupport::listedFileDialog(window), nullptr);
      for (int row = 0; row < dialog->list()->count(); ++row) listed << dialog->list()->item(row)->text();
      testsupport::fileDialogStep(QStringLiteral("乗.ipt"), nullptr, true)(window);
    });
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  }
  EXPECT_EQ(listed, QStringList{QStringLiteral("乗.ipt")}) << "only the table kind is listed";
  ASSERT_EQ(editor()->rows(TableKind::IntersectionPoints).size(), 2u);
  EXPECT_EQ(text(IDC_IP_FILE), QString::fromUtf8("乗.ipt"));
  addPoint({"1000", "5000", "5000", "35.2418", "-500", "60", "60"});
  // Rows are written as the table holds them (sorted by the computation only).
  const std::string saved = "0,4000,5000,0,0,0,0\r\n2000,6000,6000,0,0,0,0\r\n1000,5000,5000,35.2418,-500,60,60\r\n";

  std::filesystem::path startedIn;
  {
    ModalScripts dialogs;
    dialogs.add(testsupport::fileDialogStep(QStringLiteral("乗.ipt"), &startedIn));
    prompt_.queue(Answer::Yes);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
    ASSERT_EQ(prompt_.shown().size(), 1u) << "no question whether to replace it";
    EXPECT_EQ(prompt_.shown()[0].text, ui::texts::replaceExisting((folder / "\x81\x5C.ipt").string()));
    prompt_.clear();
  }
  EXPECT_EQ(startedIn, folder) << "the dialog starts in the folder of the file";
  EXPECT_EQ(dir_.read(gbkFolder + "/\x81\x5C.ipt"), saved) << "saved under its own bytes";
  {
    ModalScripts dialogs;
    dialogs.add(fileDialog("乗二"));
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  }
  EXPECT_EQ(dir_.read(gbkFolder + "/乗二.ipt"), saved) << "saved beside it, the extension added";

  {
    ModalScripts dialogs;
    dialogs.add(testsupport::fileDialogWalk({QStringLiteral("乗.ipt")}, &startedIn, true));
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  }
  EXPECT_EQ(startedIn, folder);
  EXPECT_EQ(editor()->rows(TableKind::IntersectionPoints).size(), 3u);
  EXPECT_EQ(text(IDC_IP_FILE), QString::fromUtf8("乗.ipt"));
  EXPECT_TRUE(prompt_.shown().empty()) << firstShown();
}
// Files that cannot be opened: each is named with the reason, and the table, its unsaved
// rows, its file name and its changed state stay as they were.
TEST_F(HalvoJourney, AFailedOpenKeepsTheUnsavedRowsAndSaysWhy) {
  showEditor();
  openPoints(dir_.write("线路.ipt", "0,4000,5000,0,0,0,0\r\n"));
  addPoint({"1000", "5000", "5000", "30", "400", "20", "20"});
  ASSERT_TRUE(editor()->HasUnsavedChanges());
  const std::vector<RowCells> unsaved = editor()->rows(TableKind::IntersectionPoints);
  ASSERT_EQ(unsaved.size(), 2u);

  const std::string tooLarge = dir_.write("大.ipt", "0,4000,5000,0,0,0,0\r\n");
  ASSERT_EQ(::truncate(tooLarge.c_str(), static_cast<off_t>(kTableFileLimit) + 1), 0);
  // A FIFO is no file to open: the file dialog refuses it and keeps the user (who then
  // cancels); a file too large is the program's to refuse.
  const struct {
    std::string path;
    const char* reason;
    bool refusedByTheDialog;
  } cases[] = {
      {testsupport::makeFifo(dir_.file("管道.ipt")), "是FIFO（命名管道），不是普通文件", true},
      {tooLarge, "大于此类文件最多可有的", false},
  };
  const auto expectKept = [&](const std::string& path, const char* reason, bool refusedByTheDialog) {
    ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{refusedByTheDialog ? 0u : kTextOpenFailed});
    const std::string message = firstShown();
    EXPECT_NE(message.find(platform::fs::shownPath(path)), std::string::npos) << message;
    EXPECT_EQ(message.find(dir_.path()), std::string::npos) << "a machine path: " << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
    EXPECT_EQ(editor()->rows(TableKind::IntersectionPoints), unsaved);
    EXPECT_EQ(table(IDC_IP_LIST)->model()->rowCount(), 2);
    EXPECT_EQ(text(IDC_IP_FILE), QString::fromUtf8("线路.ipt"));
    EXPECT_TRUE(editor()->HasUnsavedChanges());
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    prompt_.clear();
    if (c.refusedByTheDialog) {
      ModalScripts dialogs;
      dialogs.add(fileDialog(c.path));
      dialogs.add(fileDialog(""));
      click(IDC_IP_OPEN);
      EXPECT_EQ(dialogs.unexpected(), 0) << ::testing::PrintToString(dialogs.classes());
    } else {
      openPoints(c.path);
    }
    expectKept(c.path, c.reason, c.refusedByTheDialog);
  }

  // A file this user may not read (root reads everything: the check runs as another user).
  const std::string locked = dir_.write("锁定.ipt", "0,1,2,0,0,0,0\r\n");
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir_.path()));
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&] {
    prompt_.clear();
    ModalScripts dialogs;
    dialogs.add(fileDialog(locked));
    QTest::mouseClick(control(IDC_IP_OPEN), Qt::LeftButton);
    std::string failures;
    if (prompt_.shownIds() != std::vector<unsigned>{kTextOpenFailed}) return std::string("no message that it failed");
    const std::string message = firstShown();
    if (message.find(platform::fs::shownPath(locked)) == std::string::npos || message.find(dir_.path()) != std::string::npos)
      failures += "the file is not named by its drive path: " + message + "\n";
    if (message.find("权限不够") == std::string::npos) failures += "no reason in Chinese: " + message + "\n";
    if (editor()->rows(TableKind::IntersectionPoints) != unsaved) failures += "the unsaved rows went\n";
    if (!editor()->HasUnsavedChanges()) failures += "the table no longer counts as changed\n";
    if (text(IDC_IP_FILE) != QString::fromUtf8("线路.ipt")) failures += "the file name changed\n";
    return failures;
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user to read as";
  EXPECT_EQ(run.failures, "");
}

// Rows that a file cannot hold and curves that cannot be computed are refused, naming what
// they refuse; the columns keep to the frame.
TEST_F(HalvoJourney, RowsThatAreNoRowsAndNegativeTransitionsAreRefused) {
  showEditor();
  const std::string garbage(900, 'Q');
  const std::string ipt = dir_.write("线路/混合.ipt", "0,4000,5000,0,0,0,0\r\n" + garbage + ",a,b,c,d,e,f\r\n" +
                                                        "1234.567,5000,5600,35.2418,400,-80,40\r\n" + "1,2,3\r\n" +
                                                        "3000,6000,7000,0,0,0,0\r\n");
  openPoints(ipt);
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextBadIntersectionLines});
  EXPECT_NE(prompt_.shown().front().text.find(platform::fs::shownPath(ipt) + "：2 行"), std::string::npos) << firstShown();
  ASSERT_EQ(table(IDC_IP_LIST)->model()->rowCount(), 5);
  EXPECT_EQ(table(IDC_IP_LIST)->model()->index(1, 1).data().toString(), "") << "a refused line keeps only its number";
  EXPECT_EQ(table(IDC_IP_LIST)->horizontalScrollBar()->maximum(), 0) << "the table scrolls sideways";

  // The refused rows hold nothing: they go, the curve with a negative transition stays.
  for (int row : {3, 1}) {
    table(IDC_IP_LIST)->selectRow(row);
    prompt_.queue(Answer::Yes);
    click(IDC_IP_DELETE);
  }
  ASSERT_EQ(editor()->rows(TableKind::IntersectionPoints).size(), 3u);
  prompt_.clear();
  click(IDC_COMPUTE);
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextNegativeTransition});
  EXPECT_NE(prompt_.shown().front().text.find("第 2 行"), std::string::npos) << firstShown();
  EXPECT_TRUE(editor()->rows(TableKind::MainPoints).empty());
}

// Where a table's dialogs start: its Save beside the file the table was read from, though the
// last dialog chose a file elsewhere (the other table opened from 其他), offering that file's
// name; its Open beside that file too; a table without a file starts where that last dialog
// chose, offering its type's pattern.
TEST_F(HalvoJourney, ATablesSaveStartsBesideItsOwnFileElseWhereTheLastDialogChose) {
  frame()->show();
  showEditor();
  const std::string ipt = dir_.write("线路/交点.ipt", "0,4000,5000,0,0,0,0\r\n");
  const std::string hln = dir_.write("其他/主点.hln", "100,1,-500,3456789.123,38512345.678\r\n");
  QString offered;
  const auto startOf = [this, &offered](int button, const std::string& chosen) {
    std::filesystem::path startedIn;
    ModalScripts dialogs;
    if (chosen.empty())
      dialogs.add([&](QWidget& window) {
        platform::ui::FileDialog* dialog = testsupport::listedFileDialog(window);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->nameEdit()->text();
        testsupport::fileDialogStep(QString(), &startedIn)(window);
      });
    else
      dialogs.add(testsupport::fileDialogWalk({QString::fromStdString(chosen)}, &startedIn, true));
    click(button);
    EXPECT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
    return startedIn;
  };
  startOf(IDC_IP_OPEN, ipt);
  startOf(IDC_MP_OPEN, hln);
  ASSERT_EQ(text(IDC_MP_FILE), QString::fromUtf8("主点.hln"));
  EXPECT_EQ(startOf(IDC_IP_SAVE, {}), std::filesystem::path(dir_.file("线路"))) << "beside the table's own file";
  EXPECT_EQ(offered, QString::fromUtf8("交点.ipt")) << "the table's own name";
  EXPECT_EQ(startOf(IDC_IP_OPEN, {}), std::filesystem::path(dir_.file("线路"))) << "an open beside it too";
  clickToolButton(ui::ID_FILE_NEW);
  EXPECT_EQ(startOf(IDC_IP_SAVE, {}), std::filesystem::path(dir_.file("其他"))) << "a new table: where the last chose";
  EXPECT_EQ(offered, QStringLiteral("*.ipt"));
}

// What the fields take is what the files hold and read back: entries the reader would refuse
// are refused at 添加 naming the field; the rows taken (grid coordinates of seven and eight
// digits) are saved, opened again equal and shown with every digit, and saved again byte for
// byte the same.
TEST_F(HalvoJourney, WhatTheFieldsTakeIsSavedAndReadBackTheSame) {
  frame()->show();
  showEditor();
  const QStringList goodPoint = {"10000.000", "3456789.123", "38512345.678", "35.2418", "-500", "60", "60"};
  const struct {
    int field;
    const char* typed;
    const char* heading;
  } refused[] = {
      {IDC_IP_X, "4000.5.5", "X坐标"}, {IDC_IP_Y, "-", "Y坐标"}, {IDC_IP_CHAINAGE, "5-", "里程"},
      {IDC_IP_DEFLECTION, "1.2.3", "转角"}, {IDC_MP_RADIUS, "R500", "半径"},
  };
  const int ipFields[] = {IDC_IP_CHAINAGE, IDC_IP_X, IDC_IP_Y, IDC_IP_DEFLECTION, IDC_IP_RADIUS, IDC_IP_L1, IDC_IP_L2};
  for (const auto& entry : refused) {
    SCOPED_TRACE(entry.typed);
    prompt_.clear();
    if (entry.field == IDC_MP_RADIUS) {
      addMainPoint({"100", entry.typed, "3100", "5150"}, 1);
    } else {
      QStringList cells = goodPoint;
      for (int i = 0; i < 7; ++i)
        if (ipFields[i] == entry.field) cells[i] = QString::fromUtf8(entry.typed);
      addPoint(cells);
    }
    ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextNotANumber}) << firstShown();
    EXPECT_NE(firstShown().find(entry.heading), std::string::npos) << firstShown();
    EXPECT_NE(firstShown().find(std::string("“") + entry.typed + "”"), std::string::npos) << firstShown();
    EXPECT_TRUE(editor()->rows(TableKind::IntersectionPoints).empty());
    EXPECT_TRUE(editor()->rows(TableKind::MainPoints).empty());
  }

  prompt_.clear();
  addPoint(goodPoint);
  addPoint({"11000.000", "3457789.123", "38513345.678", "0", "0", "0", "0"});
  addMainPoint({"100", "-500", "3456789.123", "38512345.678"}, 1);
  addMainPoint({"200.5", "99999999.999", "3456889.123", "38512445.678"}, 0);
  ASSERT_TRUE(prompt_.shownIds().empty()) << firstShown();
  const std::vector<RowCells> points = editor()->rows(TableKind::IntersectionPoints);
  const std::vector<RowCells> mainPoints = editor()->rows(TableKind::MainPoints);
  ASSERT_EQ(points.size(), 2u);
  ASSERT_EQ(mainPoints.size(), 2u);
  testing::expectEveryCellWhole(*table(IDC_IP_LIST));
  testing::expectEveryCellWhole(*table(IDC_MP_LIST));

  std::filesystem::create_directories(dir_.file("线路"));
  const std::string ipt = dir_.file("线路/交点.ipt");
  const std::string hln = dir_.file("线路/主点.hln");
  throughButton(IDC_IP_SAVE, ipt);
  throughButton(IDC_MP_SAVE, hln);
  EXPECT_EQ(dir_.read("线路/交点.ipt"),
            "10000.000,3456789.123,38512345.678,35.2418,-500,60,60\r\n11000.000,3457789.123,38513345.678,0,0,0,0\r\n");
  EXPECT_EQ(dir_.read("线路/主点.hln"), "100,1,-500,3456789.123,38512345.678\r\n200.5,0,99999999.999,3456889.123,38512445.678\r\n");

  clickToolButton(ui::ID_FILE_NEW);
  ASSERT_TRUE(editor()->rows(TableKind::IntersectionPoints).empty());
  throughButton(IDC_IP_OPEN, ipt);
  throughButton(IDC_MP_OPEN, hln);
  EXPECT_TRUE(prompt_.shownIds().empty()) << firstShown();
  EXPECT_EQ(editor()->rows(TableKind::IntersectionPoints), points);
  EXPECT_EQ(editor()->rows(TableKind::MainPoints), mainPoints);
  QCoreApplication::processEvents();
  testing::expectEveryCellWhole(*table(IDC_IP_LIST));
  testing::expectEveryCellWhole(*table(IDC_MP_LIST));

  throughButton(IDC_IP_SAVE, dir_.file("线路/交点二.ipt"));
  throughButton(IDC_MP_SAVE, dir_.file("线路/主点二.hln"));
  EXPECT_EQ(dir_.read("线路/交点二.ipt"), dir_.read("线路/交点.ipt"));
  EXPECT_EQ(dir_.read("线路/主点二.hln"), dir_.read("线路/主点.hln"));
  EXPECT_TRUE(prompt_.shownIds().empty()) << firstShown();
}

// A radius pasted with the line break it was copied with: what 添加 takes is saved and read
// back the same (a cell holding a line break would split its row in two on the disk).
TEST_F(HalvoJourney, APastedRadiusIsSavedAndReadBackTheSame) {
  frame()->show();
  showEditor();
  for (const char* pasted : {"-500\n", "-500\r\n", "\n-500"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(pasted)));
    if (editor()->HasUnsavedChanges()) prompt_.queue(Answer::Yes);
    clickToolButton(ui::ID_FILE_NEW);
    prompt_.clear();
    for (const auto& [id, text] : {std::pair{IDC_MP_CHAINAGE, "100"}, {IDC_MP_X, "3100"}, {IDC_MP_Y, "5150"}})
      type(id, QString::fromUtf8(text));
    QApplication::clipboard()->setText(QString::fromUtf8(pasted));
    QWidget* radius = qobject_cast<QComboBox*>(control(IDC_MP_RADIUS))->lineEdit();
    QTest::mouseClick(radius, Qt::LeftButton);
    QTest::keyClick(radius, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(radius, Qt::Key_V, Qt::ControlModifier);
    click(IDC_MP_ADD);
    const std::vector<RowCells> taken = editor()->rows(TableKind::MainPoints);
    if (taken.empty()) {
      EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextNotANumber}) << firstShown();
      continue;
    }
    const std::string hln = dir_.file("粘贴.hln");
    throughButton(IDC_MP_SAVE, hln);
    clickToolButton(ui::ID_FILE_NEW);
    throughButton(IDC_MP_OPEN, hln);
    EXPECT_TRUE(prompt_.shownIds().empty()) << firstShown();
    EXPECT_EQ(editor()->rows(TableKind::MainPoints), taken);
  }
}

// Every command that drops the alignment editor's unsaved rows (File > 新建, 通讯, File >
// Exit and the main window's close box) asks once whether to discard them and does as
// answered: No keeps the editor, its rows and the window; Yes goes on without them.
TEST_F(HalvoJourney, DroppingUnsavedRowsAsksOnceAndDoesAsAnswered) {
  using platform::prompt::Answer;
  constexpr int kCloseBox = 0;
  const struct {
    int command;
    const char* name;
  } commands[] = {{platform::ui::ID_FILE_NEW, "File > 新建"},
                  {ID_COMMUNICATION, "通讯"},
                  {platform::ui::ID_APP_EXIT, "File > Exit"},
                  {kCloseBox, "the close box"}};
  for (const auto& command : commands)
    for (const Answer answer : {Answer::No, Answer::Yes}) {
      SCOPED_TRACE(std::string(command.name) + (answer == Answer::Yes ? ", Yes" : ", No"));
      frame()->show();
      activate();
      showEditor();
      addPoint({"0", "4000", "5000", "0", "0", "0", "0"});
      ASSERT_TRUE(editor()->HasUnsavedChanges());
      const std::vector<std::string> asked = testsupport::questionsAsked({answer}, [&] {
        if (command.command == kCloseBox) {
          frame()->close();
        } else {
          frame()->UpdateCommandUi();
          QAction* action = frame()->CommandAction(command.command);
          ASSERT_NE(action, nullptr);
          ASSERT_TRUE(action->isEnabled());
          action->trigger();
        }
        QCoreApplication::processEvents();
      });
      EXPECT_EQ(asked.size(), 1u) << ::testing::PrintToString(asked);
      const bool closes = command.command == kCloseBox || command.command == platform::ui::ID_APP_EXIT;
      EXPECT_EQ(frame()->isVisible(), answer == Answer::No || !closes);
      if (answer == Answer::No) {
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->rows(TableKind::IntersectionPoints).size(), 1u);
      } else if (command.command == ID_COMMUNICATION) {
        EXPECT_EQ(editor(), nullptr);
      } else if (command.command == platform::ui::ID_FILE_NEW) {
        ASSERT_NE(editor(), nullptr);
        EXPECT_TRUE(editor()->rows(TableKind::IntersectionPoints).empty());
      }
      // The next case starts from a fresh alignment editor.
      if (editor() != nullptr && editor()->HasUnsavedChanges()) {
        prompt_.queue(Answer::Yes);
        ASSERT_TRUE(frame()->ShowTerminal());
      }
    }
}

// A line lost in the middle of a download: the records shown stay savable (保存 and the tool
// bar's Save, with no port), leaving them by 文件 › 退出 or by a switch of view asks first and
// No keeps them, and the tool bar's Save writes them whole; once saved, 退出 asks nothing.
TEST_F(HalvoJourney, RecordsReceivedBeforeTheLineWasLostAreKeptAskedAboutAndSaved) {
  constexpr int kRecords = 20000;
  constexpr int kHangUpAt = 19450;
  // A line fast enough that the download takes seconds, not the minutes of 38,400 baud.
  constexpr unsigned kFastLine = 8'000'000;
  nlohmann::json records = nlohmann::json::array();
  for (int i = 0; i < kRecords; ++i) {
    const std::string record = std::to_string(1000 + i) + ",0,10.5,3000,5000";
    records.push_back(i == kHangUpAt ? nlohmann::json{{"text", record}, {"fault", "hangup"}} : nlohmann::json(record));
  }
  simulator::testing::SimulatedInstrument instrument(downloadOf(records), "COM1", kFastLine);
  CHalvoView* terminal = receiveFrom(instrument);
  ASSERT_NE(terminal, nullptr);
  // A generous bound on the download, the window's events served meanwhile.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt_.shownIds().empty(); }, 300'000));
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextLinkLost});
  prompt_.clear();
  EXPECT_FALSE(frame()->link().isOpen());
  auto* list = static_cast<QListWidget*>(terminal->GetDlgItem(IDC_RECEIVED));
  // What the line delivered before it went (a hang-up may take the last bytes in flight).
  const int received = list->count();
  EXPECT_GT(received, 0);
  EXPECT_LE(received, kHangUpAt);
  EXPECT_TRUE(terminal->GetDlgItem(IDC_SAVE_RECEIVED)->isEnabled());

  const struct {
    const char* name;
    std::function<void()> leave;
  } leaving[] = {{"文件 › 退出", [&] { menuEntry(QString::fromUtf8("文件(&F)"), QString::fromUtf8("退出(&X)"))->trigger(); }},
                 {"预处理 › 平面定线", [&] { menuEntry(QString::fromUtf8("预处理(&P)"), QString::fromUtf8("平面定线"))->trigger(); }}};
  for (const auto& way : leaving) {
    SCOPED_TRACE(way.name);
    const std::vector<std::string> asked = testsupport::questionsAsked({Answer::No}, [&] {
      way.leave();
      QCoreApplication::processEvents();
    });
    EXPECT_EQ(asked, std::vector<std::string>{"接收的记录尚未保存，是否放弃这些记录？"});
    EXPECT_TRUE(frame()->isVisible());
    ASSERT_EQ(frame()->terminalView(), terminal) << "the records' view stays";
  }

  std::string shown;
  for (const std::string& record : terminal->receivedRecords()) shown += record;
  const std::string path = dir_.file("放样结果.str");
  ModalScripts dialogs;
  dialogs.add(fileDialog(path));
  clickToolButton(ui::ID_FILE_SAVE);
  EXPECT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  EXPECT_TRUE(prompt_.shownIds().empty()) << firstShown();
  EXPECT_EQ(testsupport::questionsAsked({}, [&] { frame()->ExecuteCommand(ui::ID_APP_EXIT); }),
            std::vector<std::string>{});
  EXPECT_FALSE(frame()->isVisible());
  const std::string saved = dir_.read("放样结果.str");
  EXPECT_EQ(saved.size(), shown.size());
  EXPECT_TRUE(saved == shown) << "the file holds the records shown, whole";
  const std::string tail = ",0,10.5,3000,5000";
  int counted = 0;
  for (std::size_t at = saved.find(tail); at != std::string::npos; at = saved.find(tail, at + 1)) ++counted;
  EXPECT_EQ(counted, received);
}

// Records received, then 保存 naming a file another program holds open: the save dialog
// refuses it with the box that names the file and why, before any question to replace it, and
// stays for another name; the held file keeps its bytes, the records stay in their list and
// are saved whole under the other name.
TEST_F(HalvoJourney, ReceivedRecordsAreNotSavedIntoAFileAnotherProgramHolds) {
  const std::vector<std::string> sent = {"1000,0,10.5,3000,5000", "1020,1,11.5,3010,5020", "1040,0,12.5,3020,5040"};
  simulator::testing::SimulatedInstrument instrument(downloadOf(sent), "COM1");
  CHalvoView* terminal = receiveFrom(instrument);
  ASSERT_NE(terminal, nullptr);
  auto* list = static_cast<QListWidget*>(terminal->GetDlgItem(IDC_RECEIVED));
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == static_cast<int>(sent.size()); }, 60'000)) << list->count();
  const auto listed = [list] {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  };
  const QStringList shown = listed();
  std::string whole;
  for (const std::string& record : terminal->receivedRecords()) whole += record;

  const std::string held = dir_.write("测量/放样.str", "the user's data\r\n");
  const platform::fs::testing::HeldByAnotherProgram anotherProgram(held);
  ASSERT_TRUE(anotherProgram.holds());
  ModalScripts dialogs;
  dialogs.add(fileDialog(held));
  dialogs.add(fileDialog(dir_.file("测量/另存.str")));
  QTest::mouseClick(terminal->GetDlgItem(IDC_SAVE_RECEIVED), Qt::LeftButton);
  EXPECT_EQ(dialogs.shown(), 2) << "the dialog stays for another name";
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(dialogs.unexpected(), 0) << ::testing::PrintToString(dialogs.classes());
  ASSERT_EQ(prompt_.shown().size(), 1u);
  const std::string box = prompt_.shown().front().text;
  EXPECT_NE(box.find(platform::fs::shownPath(held)), std::string::npos) << box;
  EXPECT_NE(box.find("此文件已在另一个程序中打开"), std::string::npos) << box;
  EXPECT_EQ(dir_.read("测量/放样.str"), "the user's data\r\n");
  EXPECT_EQ(listed(), shown) << "the records stay in their list";
  EXPECT_EQ(dir_.read("测量/另存.str"), whole);
}

// Records received before the line was lost: leaving by 文件 › 退出 with nobody to answer the
// question (the box closed without a button) keeps the window and the records, unsaved.
TEST_F(HalvoJourney, RecordsNobodyAgreedToDropAreKept) {
  constexpr int kRecords = 2000;
  constexpr int kHangUpAt = 1950;
  nlohmann::json records = nlohmann::json::array();
  for (int i = 0; i < kRecords; ++i) {
    const std::string record = std::to_string(1000 + i) + ",0,10.5,3000,5000";
    records.push_back(i == kHangUpAt ? nlohmann::json{{"text", record}, {"fault", "hangup"}} : nlohmann::json(record));
  }
  simulator::testing::SimulatedInstrument instrument(downloadOf(records), "COM1", 8'000'000);
  CHalvoView* terminal = receiveFrom(instrument);
  ASSERT_NE(terminal, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt_.shownIds().empty(); }, 60'000));
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextLinkLost});
  prompt_.clear();
  const std::vector<std::string> before = terminal->receivedRecords();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(terminal->HasUnsavedRecords());

  {
    platform::prompt::ScopedPort nobody(nullptr);
    menuEntry(QString::fromUtf8("文件(&F)"), QString::fromUtf8("退出(&X)"))->trigger();
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(frame()->isVisible()) << "nobody's answer left the records";
  EXPECT_EQ(frame()->terminalView(), terminal);
  EXPECT_EQ(terminal->receivedRecords(), before);
  EXPECT_TRUE(terminal->HasUnsavedRecords());
}

}  // namespace
// The program's commands and the handlers they reach: the frame's, the views' open and save,
// the framework's print of the view and status bar, the program object's About; the tool
// bar's editing buttons and the menu entries the program gives no handler stay disabled.
const testsupport::CommandTable& halvoCommands() {
  namespace ui = platform::ui;
  static const testsupport::CommandTable table = {
      {ui::ID_FILE_NEW, "HalvoFrame.cpp"},
      {ui::ID_APP_EXIT, "HalvoFrame.cpp"},
      {ID_PRE_ALIGNMENT, "HalvoFrame.cpp"},
      {ID_COMMUNICATION, "HalvoFrame.cpp"},
      {ui::ID_VIEW_TOOLBAR, "HalvoFrame.cpp"},
      {ui::ID_VIEW_STATUS_BAR, "platform/ui/MainFrame.cpp"},
      {ui::ID_APP_ABOUT, "HalvoApp.cpp"},
      {ui::ID_FILE_OPEN, "HalvoView.cpp|FixPtView.cpp"},
      {ui::ID_FILE_SAVE, "HalvoView.cpp|FixPtView.cpp"},
      {ui::ID_FILE_PRINT, "platform/ui/Printing.cpp"},
      {ui::ID_EDIT_CUT, nullptr},
      {ui::ID_EDIT_COPY, nullptr},
      {ui::ID_EDIT_PASTE, nullptr},
      {ID_PRE_CONTROL_POINTS, nullptr},
      {ID_POST_STAKEOUT, nullptr},
  };
  return table;
}

// Every entry of the menu bar and every key reaches the handler of the program's table, in
// the terminal and in the alignment editor.
TEST_F(HalvoJourney, EveryMenuEntryAndKeyReachesItsOwnHandler) {
  namespace ui = platform::ui;
  const testsupport::WalkState terminal{"the terminal", {ui::ID_APP_EXIT, ID_PRE_ALIGNMENT, ui::ID_APP_ABOUT}};
  testsupport::walkMenuBar(*frame(), halvoCommands(), terminal);
  testsupport::walkShortcuts(*frame(), halvoCommands(), terminal);
  ASSERT_TRUE(frame()->ExecuteCommand(ID_PRE_ALIGNMENT));
  ASSERT_NE(editor(), nullptr);
  activate();
  const testsupport::WalkState alignment{"the alignment editor", {ui::ID_APP_EXIT, ID_COMMUNICATION}};
  testsupport::walkMenuBar(*frame(), halvoCommands(), alignment);
  testsupport::walkShortcuts(*frame(), halvoCommands(), alignment);
  testsupport::expectNoMenuIdCollisions();
}

// The tool bar's Print into a file, onto every kind of target a user meets (PrintTarget.h).
class PrintToFileTarget : public HalvoJourney, public ::testing::WithParamInterface<testsupport::PrintTargetCase> {};

TEST_P(PrintToFileTarget, TheTablesPrintOnlyIntoAFileItMayReplace) {
  showEditor();
  testsupport::PrintTargetRun print(GetParam(), dir_.file("线路 打印.pdf"));
  print.run(prompt_, [&] { clickToolButton(ui::ID_FILE_PRINT); });
  print.expectOutcome(prompt_);
}

INSTANTIATE_TEST_SUITE_P(Targets, PrintToFileTarget, ::testing::ValuesIn(testsupport::kPrintTargetCases),
                         testsupport::PrintTargetCaseName);

}  // namespace halvo
