// The program in its normal mode: a job dropped from the instrument onto a PC folder arrives
// as its two part files with the communication log on, Update and Port Settings wait for the
// transfer, Port Settings rebuilds the ports only after OK, and the about box.

#include "VexaFixture.h"

#include "AsciiDriverHarness.h"
#include "data-exchange/application/program/VexaApp.h"
#include "data-exchange/application/program/VexaFrame.h"
#include "maker/uxk002/AboutDialog.h"
#include "platform/registry/AppProfile.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test runs the whole program in-process: it prepares the COM3 port and the profile first,
// then starts the application and drives the frame and its two panes directly. COM3 is either a
// simulated instrument or a bare pseudo terminal with no instrument assigned. The order matters,
// because the ports and the profile value have to be in place before InitInstance runs.
class VexaMainWindowTest : public VexaTest {
 protected:
  // The program started in its normal mode, with the profile value "LogFile" as given.
  std::unique_ptr<CVEXAApp> start(int logFile) {
    // The profile name and registry key are set before the write, so that LogFile is stored under
    // the same settings the program is then started with.
    platform::registry::setProfileName("Vexa");
    platform::registry::setRegistryKey("Terrak\\Gradia");
    EXPECT_TRUE(platform::registry::writeProfileInt("", "LogFile", logFile));
    auto app = std::make_unique<CVEXAApp>();
    EXPECT_TRUE(app->InitInstance({}));
    return app;
  }
  // Started with one port, COM3, that has no instrument assigned.
  std::unique_ptr<CVEXAApp> startWithAnEmptyPort() {
    // The slave end of pty_ stands in for COM3. The empty assignment leaves the port listed but
    // with no instrument.
    registerPort(pty_.slavePath(), "COM3");
    assign("COM3", "");
    return start(0);
  }
  bool enabled(CVEXAFrame& frame, int id) { return frame.QueryCommand(id).enabled; }

  testsupport::PtyPair pty_;
  // Declaration order counts here: each folder precedes the ScopedEnv that takes its path, and on
  // destruction the variable is dealt with before its folder goes.
  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::TempDir temp_;
  testsupport::ScopedEnv tempEnv_{"TERRAK_TEMP_DIR", temp_.path()};
};

TEST_F(VexaMainWindowTest, AJobDroppedOnAPcFolderArrivesAsBothPartsWithTheLogOn) {
  simulator::testing::SimulatedInstrument instrument(drivers::testing::newerScenario(), "COM3");
  ASSERT_TRUE(instrument.started());
  EnumerateComPorts(nullptr, true);
  assign("COM3", "OstraB/D");
  // Declared after the instrument, so the program is destroyed first and the port still has its
  // other end while the program shuts down.
  std::unique_ptr<CVEXAApp> app = start(1);
  ASSERT_NE(app->Frame(), nullptr);
  CVEXAFrame& frame = *app->Frame();
  EXPECT_TRUE(frame.isVisible());
  CVEXAView& left = *frame.LeftPane();
  CVEXAView& right = *frame.RightPane();
  drivers::testing::ScriptedDialogs dialogs;
  // One name for each part of the job: the fixpoints go to the first, the measurements to the
  // second.
  dialogs.fileNames = {"job2-fix.tesk", "job2-meas.tesk"};
  left.SetTransferDialogs(&dialogs);

  QTreeWidgetItem* port = root(left, "COM3");
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(texts(port), QStringList{"<device not detected>"}) << "nothing is opened before the first expansion";
  // Expanding the node is what opens the port. The job is looked up without pumping events in
  // between, so the children must be there when setExpanded returns.
  port->setExpanded(true);
  QTreeWidgetItem* job = findBelow(port, "JOB2");
  ASSERT_NE(job, nullptr) << texts(port).join(", ").toStdString();
  QTreeWidgetItem* target = root(right, "C:\\");
  ASSERT_NE(target, nullptr);

  right.DropItem(&left, job, target, DROP_COPY);
  drivers::COstra* driver = left.DriverOf("COM3");
  ASSERT_NE(driver, nullptr);
  // Checked straight after the drop, before any event is pumped, so the transfer cannot have
  // finished through idle passes yet.
  EXPECT_FALSE(enabled(frame, ID_REFRESH)) << "no Update while the transfer runs";
  EXPECT_FALSE(enabled(frame, ID_PORT_SETTINGS)) << "no Port Settings while the transfer runs";
  // The program's idle passes take the job's parts one after the other.
  ASSERT_TRUE(pumpUntil([&] { return driver->pendingJobs() == 0 && !driver->workerRunning() && !driver->IsBusy(); }));
  EXPECT_EQ(readFile(cFolder_ + "/job2-fix.tesk"), kJob2Fixpoints);
  EXPECT_EQ(readFile(cFolder_ + "/job2-meas.tesk"), kJob2Measurements);
  EXPECT_TRUE(enabled(frame, ID_REFRESH));
  EXPECT_TRUE(enabled(frame, ID_PORT_SETTINGS));
  EXPECT_TRUE(prompt_.shown().empty());

  // The log is read while the program is still running, so its lines must have reached the disk by
  // now, not only at exit.
  const std::string log = readFile(temp_.path() + "/VexaLogFile.txt");
  EXPECT_NE(log.find("JOB/RCV/COORDS/2"), std::string::npos) << log;
  EXPECT_NE(log.find("JOB/RCV/OBSERV/2"), std::string::npos) << log;
  EXPECT_NE(log.find("21.324+0000000000000021"), std::string::npos) << "data lines are logged too";
}

TEST_F(VexaMainWindowTest, ClosingDuringATransferCancelsItAndEnds) {
  // The instrument falls silent after the first line: the receive is still running when the
  // user closes the program, however slow the machine.
  nlohmann::json scenario = drivers::testing::newerScenario();
  // The braces build an array with one object that has the keys command, line and kind. Dropping
  // one level would change the JSON's shape.
  scenario["faults"] =
      nlohmann::json::array({{{"command", "JOB/RCV/COORDS/2"}, {"line", 2}, {"kind", "silence"}}});
  simulator::testing::SimulatedInstrument instrument(scenario, "COM3");
  ASSERT_TRUE(instrument.started());
  EnumerateComPorts(nullptr, true);
  assign("COM3", "OstraB/D");
  std::unique_ptr<CVEXAApp> app = start(0);
  ASSERT_NE(app->Frame(), nullptr);
  CVEXAView& left = *app->Frame()->LeftPane();
  drivers::testing::ScriptedDialogs dialogs;
  dialogs.fileNames = {"job2-fix.tesk", "job2-meas.tesk"};
  left.SetTransferDialogs(&dialogs);
  QTreeWidgetItem* port = root(left, "COM3");
  ASSERT_NE(port, nullptr);
  port->setExpanded(true);
  QTreeWidgetItem* job = findBelow(port, "JOB2");
  ASSERT_NE(job, nullptr);
  CVEXAView& right = *app->Frame()->RightPane();
  right.DropItem(&left, job, root(right, "C:\\"), DROP_COPY);
  drivers::COstra* driver = left.DriverOf("COM3");
  ASSERT_NE(driver, nullptr);
  // Without this wait the close could come before the receive has begun, and the missing files
  // would prove nothing about cancelling.
  ASSERT_TRUE(pumpUntil([&] { return driver->workerRunning(); }));
  app->Frame()->close();
  // Destroying the program here, not at the end of the scope, completes the shutdown before the
  // files are checked. The driver and pane references are dead from this point on.
  app.reset();
  EXPECT_FALSE(std::filesystem::exists(cFolder_ + "/job2-fix.tesk")) << "a cancelled receive leaves no part file";
  EXPECT_FALSE(std::filesystem::exists(cFolder_ + "/job2-meas.tesk"));
}

TEST_F(VexaMainWindowTest, WithoutLogFileNoLogIsWrittenAndTheTitleIsTheProgramsOwn) {
  std::unique_ptr<CVEXAApp> app = startWithAnEmptyPort();
  ASSERT_NE(app->Frame(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(temp_.path() + "/VexaLogFile.txt"));
  // The title is the program's alone: no document name is added to it.
  EXPECT_EQ(app->Frame()->windowTitle(), "Vexa");
  EXPECT_TRUE(app->Frame()->isVisible());
}

TEST_F(VexaMainWindowTest, AboutShowsTheAboutBoxOverTheMainWindow) {
  std::unique_ptr<CVEXAApp> app = startWithAnEmptyPort();
  ASSERT_NE(app->Frame(), nullptr);
  QString title;
  bool overFrame = false;
  // ExecuteCommand returns only once the about box is closed, so the answer has to come from a
  // timer that fires while the box is open. Ticks before the box is visible do nothing; the first
  // one that finds it notes title and parent, then accepts it.
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* about = qobject_cast<CAboutDialog*>(widget); about != nullptr && about->isVisible()) {
        title = about->windowTitle();
        overFrame = about->parentWidget() == app->Frame();
        about->accept();
      }
  });
  user.start(20);
  EXPECT_TRUE(app->Frame()->QueryCommand(platform::ui::ID_APP_ABOUT).enabled);
  EXPECT_TRUE(app->Frame()->ExecuteCommand(platform::ui::ID_APP_ABOUT));
  EXPECT_EQ(title, "About Vexa");
  EXPECT_TRUE(overFrame);
}

TEST_F(VexaMainWindowTest, PortSettingsRebuildsThePortsOnlyAfterOk) {
  std::unique_ptr<CVEXAApp> app = startWithAnEmptyPort();
  ASSERT_NE(app->Frame(), nullptr);
  CVEXAFrame& frame = *app->Frame();
  CVEXAView& left = *frame.LeftPane();
  // Both states must hold beforehand, or the checks after OK would pass without any rebuild. The 3
  // is the number of COM3.
  ASSERT_TRUE(left.DeferredOpen());
  ASSERT_TRUE(left.PortRefreshPending(3));
  // The command is passed as a callable so the helper can answer the sheet it opens: false
  // cancels, true presses OK.
  EXPECT_TRUE(answerPortSheet([&] { frame.ExecuteCommand(ID_PORT_SETTINGS); }, false));
  EXPECT_TRUE(left.DeferredOpen()) << "Cancel changes nothing";
  EXPECT_TRUE(left.PortRefreshPending(3));
  EXPECT_TRUE(answerPortSheet([&] { frame.ExecuteCommand(ID_PORT_SETTINGS); }, true));
  EXPECT_FALSE(left.DeferredOpen()) << "OK rebuilds the port nodes";
  EXPECT_FALSE(left.PortRefreshPending(3)) << "and no port waits for its first expansion any more";
  // The node is looked up afresh, since the rebuild may have replaced any earlier pointer.
  ASSERT_NE(root(left, "COM3"), nullptr);
  EXPECT_EQ(texts(root(left, "COM3")), QStringList{"<empty>"});
}

}  // namespace
