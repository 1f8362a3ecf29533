// Dialog mode: the import dialog binds a port at its first expansion, enables Confirm only
// below a bound port, receives a job's two parts into the one named file, and ends with OK
// only after a complete transfer.

#include "VexaFixture.h"

#include "AsciiDriverHarness.h"
#include "data-exchange/application/dialogs/ProgressDialogs.h"
#include "data-exchange/application/program/ServerDlg.h"
#include "data-exchange/application/startup/CommandLine.h"
#include "tools/testsupport/TestSupport.h"
#include "platform/ui/MessageBoxType.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

// Calls react for every event of type that reaches any object while it lives.
class EventWatch : public QObject {
 public:
  // Filters on the application object, so react also hears of objects made later, such as a
  // progress window opened in mid-transfer. It runs before the watched object gets the event.
  EventWatch(QEvent::Type type, std::function<void(QObject*)> react) : type_(type), react_(std::move(react)) {
    QApplication::instance()->installEventFilter(this);
  }
  // The filter goes before react_ is destroyed; the QObject destructor runs only after the members
  // are gone.
  ~EventWatch() override { QApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // react runs inside the delivery and may itself raise events of the same type, so a reaction
    // that must happen once keeps its own flag.
    if (event->type() == type_) react_(watched);
    // False passes the event on to its object: watching does not swallow anything.
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void(QObject*)> react_;
};

// The tests that use instrument_ start it first, then create the dialog, then select a node. The
// order matters, as expanding the port talks to the instrument.
class ServerDlgTest : public VexaTest {
 protected:
  // Builds the parsed command line of an import: flags first, then the file as the last parameter.
  // A failed CheckTarget is recorded, but the info is still returned and the test goes on.
  CVEXACommandLineInfo importInfo(const std::string& file) {
    CVEXACommandLineInfo info;
    info.ParseParam("impdlg", true, false);
    info.ParseParam("pnts", true, false);
    info.ParseParam("tesk", true, false);
    info.ParseParam(file.c_str(), false, true);
    EXPECT_TRUE(info.CheckTarget());
    return info;
  }
  // The simulated instrument on COM3, assigned to its port in ulm.ini.
  void startInstrument(const nlohmann::json& scenario = drivers::testing::newerScenario()) {
    // emplace destroys an instrument left from an earlier round before it makes the new one, so a
    // test may call this in a loop with different scenarios.
    instrument_.emplace(scenario, "COM3");
    // A fatal assertion leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(instrument_->started());
    EnumerateComPorts(nullptr, true);
    assign("COM3", "OstraB/D");
  }
  // Binds the port as the user does (its first expansion) and selects JOB2 below it.
  void selectJob(CServerDlg& dialog) {
    QTreeWidgetItem* port = root(*dialog.View(), "COM3");
    ASSERT_NE(port, nullptr);
    // The port is bound and its nodes are listed before this call returns, which is why JOB2 can
    // be looked up on the next line without waiting.
    port->setExpanded(true);
    QTreeWidgetItem* job = findBelow(port, "JOB2");
    ASSERT_NE(job, nullptr);
    dialog.View()->Tree()->setCurrentItem(job);
  }

  // Counts matches that overlap too, since the search resumes one character after each hit: "aa"
  // is found twice in "aaa".
  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  // Optional, so that a test can choose the scenario, and held by the fixture, so that it outlives
  // the dialog local to the test body.
  std::optional<simulator::testing::SimulatedInstrument> instrument_;
};

TEST_F(ServerDlgTest, ImportsAJobIntoOneFileAfterBindingAtTheFirstExpansion) {
  simulator::testing::SimulatedInstrument instrument(drivers::testing::newerScenario(), "COM3");
  ASSERT_TRUE(instrument.started());
  EnumerateComPorts(nullptr, true);
  assign("COM3", "OstraB/D");
  // Old content at the target serves two checks: the start-up check must not touch it, and the
  // receive must replace it, not append to it.
  std::ofstream(cFolder_ + "/job.tesk", std::ios::binary) << "old\r\n";
  const CVEXACommandLineInfo info = importInfo(cFolder_ + "/job.tesk");
  EXPECT_EQ(readFile(cFolder_ + "/job.tesk"), "old\r\n") << "the start-up check leaves an existing target";

  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  CVEXAViewServer* view = dialog.View();
  QTreeWidgetItem* port = root(*view, "COM3");
  ASSERT_NE(port, nullptr);
  // This placeholder child makes the port expandable although nothing has been read from it yet.
  EXPECT_EQ(texts(port), QStringList{"<device not detected>"});
  EXPECT_EQ(view->DriverOf("COM3"), nullptr) << "nothing is bound before the first expansion";
  EXPECT_FALSE(dialog.ConfirmButton()->isEnabled());

  port->setExpanded(true);
  ASSERT_NE(view->DriverOf("COM3"), nullptr);
  view->Tree()->setCurrentItem(port);
  EXPECT_FALSE(dialog.ConfirmButton()->isEnabled()) << "the port node itself is no source";
  QTreeWidgetItem* job = findBelow(port, "JOB2");
  ASSERT_NE(job, nullptr) << texts(port).join(", ").toStdString();
  view->Tree()->setCurrentItem(job);
  EXPECT_TRUE(dialog.ConfirmButton()->isEnabled());

  // The transfer runs within the click, in an event loop of its own, so the result can be read
  // right after it.
  dialog.ConfirmButton()->click();
  EXPECT_EQ(dialog.result(), platform::ui::IDOK);
  EXPECT_EQ(readFile(cFolder_ + "/job.tesk"), std::string(kJob2Fixpoints) + kJob2Measurements)
      << "both parts, in order, in the one file";
  // The old job.tesk was thus replaced without a question.
  EXPECT_TRUE(prompt_.shown().empty());
}

// The import dialog opens wide enough for a job part's node four levels down.
TEST_F(ServerDlgTest, AJobPartsNodeShowsWholeInTheDialog) {
  ASSERT_NO_FATAL_FAILURE(startInstrument());
  const CVEXACommandLineInfo info = importInfo(cFolder_ + "/job.tesk");
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  dialog.show();
  ASSERT_NO_FATAL_FAILURE(selectJob(dialog));
  QTreeWidget* tree = dialog.View()->Tree();
  QTreeWidgetItem* measurements = findBelow(dialog.View()->Tree()->currentItem(), "Measurement Data");
  ASSERT_NE(measurements, nullptr);
  tree->setCurrentItem(measurements);
  // Scrolling to the item also opens its collapsed parents; visualItemRect gives an empty
  // rectangle for a row that is not shown, and the width check would then mean little.
  tree->scrollToItem(measurements);
  // Lets pending layout and scrolling finish before positions are measured.
  QApplication::processEvents();
  const QRect row = tree->visualItemRect(measurements);
  // The row's left edge already holds the indentation of its level. With a left edge of 80, an
  // icon of 16 and a text of 120 pixels the sum is 80 + 16 + 8 + 120 = 224, which must fit in the
  // viewport.
  const int textRight = row.left() + tree->iconSize().width() + 8 + tree->fontMetrics().horizontalAdvance(measurements->text(0));
  EXPECT_LE(textRight, tree->viewport()->width()) << measurements->text(0).toStdString() << " is cut at "
                                                  << tree->viewport()->width();
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString(testsupport::artifactPath("vexa-import-dialog.png"))));
  dialog.reject();
}

TEST_F(ServerDlgTest, ImportsIntoAFolderWhoseNameIsNoUtf8) {
  ASSERT_NO_FATAL_FAILURE(startInstrument());
  // "测试" as a program of code page 936 names a folder: GBK bytes, no UTF-8.
  const std::string folder = cFolder_ + "/\xB2\xE2\xCA\xD4";
  std::filesystem::create_directories(folder);
  const CVEXACommandLineInfo info = importInfo(folder + "/job.tesk");
  // The machine path becomes a drive path with backslashes, while the folder's four bytes stay as
  // they are. Turned into UTF-8 they would be six bytes and name another folder.
  EXPECT_EQ(info.FileName(), "C:\\\xB2\xE2\xCA\xD4\\job.tesk");
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  ASSERT_NO_FATAL_FAILURE(selectJob(dialog));
  dialog.ConfirmButton()->click();
  EXPECT_EQ(dialog.result(), platform::ui::IDOK);
  // Reading through the same raw bytes proves that the file went into this folder and not into one
  // with a converted name.
  EXPECT_EQ(readFile(folder + "/job.tesk"), std::string(kJob2Fixpoints) + kJob2Measurements);
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(ServerDlgTest, AFailedTransferKeepsTheDialogOpen) {
  ASSERT_NO_FATAL_FAILURE(startInstrument());
  const CVEXACommandLineInfo info = importInfo(cFolder_ + "/job.tesk");
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  ASSERT_NO_FATAL_FAILURE(selectJob(dialog));
  // The instrument goes silent: every part times out.
  instrument_->stop();
  dialog.ConfirmButton()->click();
  EXPECT_TRUE(dialog.isVisible()) << "a failed transfer leaves the dialog for another try or Cancel";
  // Compared with OK only, as a dialog that is still open has no final outcome to compare with.
  EXPECT_NE(dialog.result(), platform::ui::IDOK);
}

// The instrument falls silent in one part of the job, so the transfer is still running when
// the user cancels, however slow the machine: the dialog ends with Cancel, the worker is
// stopped, and the old file is as it was, also when the first part had already arrived.
TEST_F(ServerDlgTest, CancelDuringTheTransferStopsItAndKeepsTheOldFile) {
  // secondPart tells which part falls silent: the coordinates come first with the observations
  // still queued, the observations come last with nothing queued.
  const struct {
    const char* silentCommand;
    bool secondPart;
  } cases[] = {{"JOB/RCV/COORDS/2", false}, {"JOB/RCV/OBSERV/2", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.silentCommand);
    // A fresh scenario for each round, so that the fault of the round before does not stay in it.
    nlohmann::json scenario = drivers::testing::newerScenario();
    scenario["faults"] = nlohmann::json::array({{{"command", c.silentCommand}, {"line", 2}, {"kind", "silence"}}});
    ASSERT_NO_FATAL_FAILURE(startInstrument(scenario));
    std::ofstream(cFolder_ + "/job.tesk", std::ios::binary) << "old\r\n";
    const CVEXACommandLineInfo info = importInfo(cFolder_ + "/job.tesk");
    CServerDlg dialog(info);
    ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
    ASSERT_NO_FATAL_FAILURE(selectJob(dialog));
    CVEXAViewServer* view = dialog.View();
    // The user cancels while the silent part runs: in the second part, no part is left to start.
    bool cancelled = false;
    // The click on Confirm does not return until the dialog is done, so the user's Cancel has to
    // come from a timer served by the event loop inside that click.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      drivers::COstra* driver = view->DriverOf("COM3");
      // True once the running part is the silent one. For the second case the first part runs with
      // one job pending, (1 == 0) == true is false, and the timer waits; with none pending, (0 ==
      // 0) == true holds. For the first case one pending job gives (1 == 0) == false, which holds
      // at once.
      const bool inSilentPart =
          driver != nullptr && driver->workerRunning() && (driver->pendingJobs() == 0) == c.secondPart;
      if (dialog.Waiting() && inSilentPart && !cancelled) {
        // Set before the click, because the timer can fire again while the click is still being
        // handled.
        cancelled = true;
        dialog.CancelButton()->click();
      }
    });
    user.start(10);
    dialog.ConfirmButton()->click();
    // Tells a Cancel that never came apart from one that was handled wrongly.
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(dialog.result(), platform::ui::IDCANCEL);
    // The worker must have ended by now, not merely been asked to: the dialog goes out of scope at
    // the end of the round.
    EXPECT_FALSE(view->DriverOf("COM3")->workerRunning());
    // In the first case the second part was still waiting; Cancel has to drop it from the queue
    // too.
    EXPECT_EQ(view->DriverOf("COM3")->pendingJobs(), 0u);
    EXPECT_EQ(readFile(cFolder_ + "/job.tesk"), "old\r\n") << "a cancelled receive never replaces the target";
  }
}

// A Cancel that comes once the whole job is in the file, before the dialog has seen the
// transfer end, cannot undo it: the dialog ends with OK, as the file says.
TEST_F(ServerDlgTest, ACancelTooLateForTheTransferEndsWithOkAndTheNewFile) {
  ASSERT_NO_FATAL_FAILURE(startInstrument());
  std::ofstream(cFolder_ + "/job.tesk", std::ios::binary) << "old\r\n";
  const CVEXACommandLineInfo info = importInfo(cFolder_ + "/job.tesk");
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  ASSERT_NO_FATAL_FAILURE(selectJob(dialog));
  const std::string whole = std::string(kJob2Fixpoints) + kJob2Measurements;
  // The user clicks Cancel as the progress window of the last part closes.
  bool cancelled = false;
  EventWatch progressClosed(QEvent::Hide, [&](QObject* watched) {
    // Hide events arrive for widgets of every kind, so only a progress window counts, only once,
    // and only while the dialog still waits for the transfer.
    if (dynamic_cast<CProgressOstraA*>(watched) == nullptr || cancelled || !dialog.Waiting()) return;
    // The first part's progress window closes as well, but the file does not hold both parts then.
    // This comparison lets only the late moment through.
    if (readFile(cFolder_ + "/job.tesk") != whole) return;
    // Set first, as the click can hide further windows and lead back into this reaction.
    cancelled = true;
    dialog.CancelButton()->click();
  });
  dialog.ConfirmButton()->click();
  // Without a Cancel that really came, the OK checked below would be that of an ordinary transfer
  // and prove nothing.
  ASSERT_TRUE(cancelled) << "the last part's progress never closed while the dialog waited";
  EXPECT_EQ(readFile(cFolder_ + "/job.tesk"), whole);
  EXPECT_EQ(dialog.result(), platform::ui::IDOK) << "the file was replaced: the caller must not read Cancel";
}

}  // namespace

namespace {

TEST_F(ServerDlgTest, ATimedOutTransferKeepsTheDialogForAnotherTry) {
  // The instrument leaves the format command of the fixpoints unanswered once.
  nlohmann::json scenario = drivers::testing::newerScenario();
  scenario["faults"] = nlohmann::json::parse(R"([{"command": "FORM/SET/0", "kind": "silence"}])");
  ASSERT_NO_FATAL_FAILURE(startInstrument(scenario));
  const CVEXACommandLineInfo info = importInfo(cFolder_ + "/job.tesk");
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  ASSERT_NO_FATAL_FAILURE(selectJob(dialog));
  dialog.ConfirmButton()->click();
  EXPECT_TRUE(dialog.isVisible()) << "the time-out leaves the dialog open";
  EXPECT_NE(dialog.result(), platform::ui::IDOK);
  // The wait has to be over, not only the transfer, or a second Confirm could not start a new one.
  EXPECT_FALSE(dialog.Waiting());
  EXPECT_TRUE(dialog.ConfirmButton()->isEnabled()) << "the job is still selected: another try";
  // The second try receives the whole job.
  dialog.ConfirmButton()->click();
  EXPECT_EQ(dialog.result(), platform::ui::IDOK);
  // The exact match also shows that the failed try left nothing behind in the file, neither a
  // piece nor a doubled part.
  EXPECT_EQ(readFile(cFolder_ + "/job.tesk"), std::string(kJob2Fixpoints) + kJob2Measurements);
}

TEST_F(ServerDlgTest, ExportConfirmsOnlyAFolderTheDriverAcceptsForTheDataKinds) {
  ASSERT_NO_FATAL_FAILURE(startInstrument());
  std::ofstream(cFolder_ + "/pts.tesk", std::ios::binary) << kJob2Fixpoints;
  // Each row gives a data kind, a node and whether Confirm may be enabled there. Points go to Jobs
  // or to a single job but not to Codelists, code lists go to Codelists but not to Jobs, and
  // measurements are refused at Jobs.
  struct Case {
    const char* kind;
    const char* node;
    bool enabled;
  } cases[] = {
      {"pnts", "Jobs", true},      {"pnts", "JOB2", true},       {"pnts", "Codelists", false},
      {"cdelst", "Codelists", true}, {"cdelst", "Jobs", false},  {"meas", "Jobs", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.node);
    CVEXACommandLineInfo info;
    info.ParseParam("expdlg", true, false);
    info.ParseParam(c.kind, true, false);
    info.ParseParam((cFolder_ + "/pts.tesk").c_str(), false, true);
    ASSERT_TRUE(info.CheckTarget());
    // A new dialog for each row starts unbound, so no selection or binding carries over from the
    // row before.
    CServerDlg dialog(info);
    ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
    EXPECT_EQ(dialog.windowTitle(), "Export Data");
    QTreeWidgetItem* port = root(*dialog.View(), "COM3");
    ASSERT_NE(port, nullptr);
    port->setExpanded(true);
    // Selecting the port first puts Confirm in its disabled state, so an enabled button afterwards
    // is due to the node under test.
    dialog.View()->Tree()->setCurrentItem(port);
    EXPECT_FALSE(dialog.ConfirmButton()->isEnabled()) << "the port node is no folder";
    QTreeWidgetItem* node = findBelow(port, c.node);
    ASSERT_NE(node, nullptr);
    dialog.View()->Tree()->setCurrentItem(node);
    EXPECT_EQ(dialog.ConfirmButton()->isEnabled(), c.enabled);
  }
}

TEST_F(ServerDlgTest, ExportSendsTheFileIntoTheChosenJob) {
  ASSERT_NO_FATAL_FAILURE(startInstrument());
  const std::string points = "11+0000000000000031 81..00+0000000000003000\r\n";
  std::ofstream(cFolder_ + "/pts.tesk", std::ios::binary) << points;
  CVEXACommandLineInfo info;
  for (const char* flag : {"expdlg", "pnts"}) info.ParseParam(flag, true, false);
  info.ParseParam((cFolder_ + "/pts.tesk").c_str(), false, true);
  ASSERT_TRUE(info.CheckTarget());
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  drivers::testing::ScriptedDialogs dialogs;
  // The scripted dialogs answer in place of the real ones and record each call. They must be set
  // before Confirm, or the upload would open a real dialog and wait for a user.
  dialog.View()->SetTransferDialogs(&dialogs);
  ASSERT_NO_FATAL_FAILURE(selectJob(dialog));
  ASSERT_TRUE(dialog.ConfirmButton()->isEnabled());
  dialog.ConfirmButton()->click();
  EXPECT_EQ(dialog.result(), platform::ui::IDOK);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  // rfind from position 0 finds only a match at the very start, so this checks how the call begins
  // and leaves its arguments open.
  EXPECT_EQ(dialogs.calls[0].rfind("uploadWithFormat", 0), 0u) << dialogs.calls[0];
  // Stopped before its state is read, so that nothing changes it any more.
  instrument_->stop();
  const nlohmann::json job = instrument_->state()["jobs"][2];
  // The whole list is compared: the sent line is the job's only fixpoint, stored without its line
  // end.
  EXPECT_EQ(job["fixpoints"], nlohmann::json::parse(R"(["11+0000000000000031 81..00+0000000000003000"])"));
  EXPECT_EQ(readFile(cFolder_ + "/pts.tesk"), points) << "the exported file stays";
}

// An export of a whole drive (the command line names its root) to a card folder sends every
// file and subfolder of the drive, each under the name the card folder gives it.
TEST_F(ServerDlgTest, ExportOfAWholeDriveSendsEachOfItsFilesToTheCardFolder) {
  testsupport::TempDir card, internal, drive;
  // Declared after the folder it stands for, so it is destroyed before that folder is.
  const platform::fs::ScopedDrive g('G', drive.path());
  card.write("Tesk/OLD.TSK", "old\r\n");
  drive.write("测量.txt", "short name\r\n");
  drive.write("\xB5\xE3.txt", "name of GBK bytes\r\n");
  // The last byte is a backslash in ASCII but here the second half of a GBK character. Code that
  // splits the path byte by byte would take it for a separator.
  drive.write("\xB2\xE2\x81\x5C", "name ending in 0x5C\r\n");
  drive.write("测量子文件夹/测量记录二.txt", "sub long name\r\n");
  instrument_.emplace(nlohmann::json{{"fileService", {{"card", card.path()}, {"internal", internal.path()}}}}, "COM3");
  ASSERT_TRUE(instrument_->started());
  EnumerateComPorts(nullptr, true);
  assignWithSettings("COM3", "OstraE", "38400");
  CVEXACommandLineInfo info;
  for (const char* flag : {"expdlg", "pnts"}) info.ParseParam(flag, true, false);
  info.ParseParam("G:\\", false, true);
  ASSERT_TRUE(info.CheckTarget()) << info.FileName();
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  QTreeWidgetItem* port = root(*dialog.View(), "COM3");
  ASSERT_NE(port, nullptr);
  port->setExpanded(true);
  QTreeWidgetItem* tesk = findBelow(port, "Tesk");
  ASSERT_NE(tesk, nullptr) << texts(port).join(", ").toStdString();
  dialog.View()->Tree()->setCurrentItem(tesk);
  ASSERT_TRUE(dialog.ConfirmButton()->isEnabled());
  dialog.ConfirmButton()->click();
  EXPECT_EQ(dialog.result(), platform::ui::IDOK);
  // The text after the expectation is evaluated only when it fails, and then the list has a first
  // entry to show.
  EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;
  EXPECT_EQ(readFile(card.file("Tesk/\xB2\xE2\xC1\xBF.txt")), "short name\r\n");
  EXPECT_EQ(readFile(card.file("Tesk/\xB5\xE3.txt")), "name of GBK bytes\r\n");
  EXPECT_EQ(readFile(card.file("Tesk/\xB2\xE2\x81\x5C")), "name ending in 0x5C\r\n");
  // In GBK the folder name takes 12 bytes and the file name 10, more than the 8 the card allows.
  // Each keeps its first three characters, 6 bytes, and gets "~1", which makes 8; the extension
  // turns to upper case.
  EXPECT_EQ(readFile(card.file("Tesk/\xB2\xE2\xC1\xBF\xD7\xD3~1/\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT")), "sub long name\r\n");
  EXPECT_EQ(readFile(card.file("Tesk/OLD.TSK")), "old\r\n");
  // The iterator does not descend, so the subfolder counts as one and the file in it not at all:
  // OLD.TSK, three files and one folder make 5.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(card.file("Tesk")), {}), 5) << "OLD.TSK and the four copies";
}

TEST_F(ServerDlgTest, PortSettingsReopensABoundPortOnlyWhenTheSheetEndsWithOk) {
  ASSERT_NO_FATAL_FAILURE(startInstrument());
  const CVEXACommandLineInfo info = importInfo(cFolder_ + "/job.tesk");
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  ASSERT_NO_FATAL_FAILURE(selectJob(dialog));
  auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(CServerDlg::IDC_PORT_SETTINGS));
  ASSERT_NE(button, nullptr);
  // The click is handed over as a function because it does not return while the sheet is open; the
  // second argument picks OK (true) or Cancel (false).
  EXPECT_TRUE(answerPortSheet([&] { button->click(); }, false));
  EXPECT_TRUE(answerPortSheet([&] { button->click(); }, true));
  CVEXAViewServer* view = dialog.View();
  ASSERT_NE(view->DriverOf("COM3"), nullptr) << "the reopened port is bound again";
  // Looked up again instead of kept from before, since reopening may replace the port's item. The
  // prefix is enough, as more text may follow the port name.
  QTreeWidgetItem* port = nullptr;
  for (int i = 0; i < view->Tree()->topLevelItemCount(); ++i)
    if (view->Tree()->topLevelItem(i)->text(0).startsWith("COM3")) port = view->Tree()->topLevelItem(i);
  ASSERT_NE(port, nullptr);
  // No one expands the port here: the reopening itself has to show it open with its jobs listed.
  EXPECT_TRUE(port->isExpanded());
  EXPECT_NE(findBelow(port, "JOB2"), nullptr);
  instrument_->stop();
  // One listing from selectJob, none from Cancel and one from OK make 2. A Cancel that reopened
  // the port would give 3, an OK that did not would give 1.
  EXPECT_EQ(count(instrument_->transcript(), "PC: JOB/CONF/LIST"), 2)
      << "listed at the first expansion and once more after OK, not after Cancel";
}

}  // namespace
