// Dialog mode: the import dialog binds a port at its first expansion, enables Confirm only
// below a bound port, receives a job's two parts into the one named file, and ends with OK
// only after a complete transfer.

#include "VexaFixture.h"

#include "AsciiDriverHarness.h"
#include "data-exchange/application/program/ServerDlg.h"
#include "data-exchange/application/startup/CommandLine.h"
#include "platform/ui/MessageBoxType.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <optional>

namespace {

const char* const kJob2Fixpoints =
    "11+0000000000000021 81..00+0000000000001000\r\n11+0000000000000022 81..00+0000000000002000\r\n";
const char* const kJob2Measurements = "21.324+0000000000000021\r\n22.324+0000000009000000\r\n";

QTreeWidgetItem* findBelow(QTreeWidgetItem* node, const QString& part) {
  for (int i = 0; node != nullptr && i < node->childCount(); ++i) {
    QTreeWidgetItem* child = node->child(i);
    if (child->text(0).contains(part)) return child;
    child->setExpanded(true);
    if (QTreeWidgetItem* found = findBelow(child, part)) return found;
  }
  return nullptr;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ServerDlgTest : public VexaTest {
 protected:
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
  void startInstrument() {
    instrument_.emplace(drivers::testing::newerScenario(), "COM3");
    ASSERT_TRUE(instrument_->started());
    EnumerateComPorts(nullptr, true);
    assign("COM3", "OstraB/D");
  }
  // Binds the port as the user does (its first expansion) and selects JOB2 below it.
  void selectJob(CServerDlg& dialog) {
    QTreeWidgetItem* port = root(*dialog.View(), "COM3");
    ASSERT_NE(port, nullptr);
    port->setExpanded(true);
    QTreeWidgetItem* job = findBelow(port, "JOB2");
    ASSERT_NE(job, nullptr);
    dialog.View()->Tree()->setCurrentItem(job);
  }

  std::optional<simulator::testing::SimulatedInstrument> instrument_;
};

TEST_F(ServerDlgTest, ImportsAJobIntoOneFileAfterBindingAtTheFirstExpansion) {
  simulator::testing::SimulatedInstrument instrument(drivers::testing::newerScenario(), "COM3");
  ASSERT_TRUE(instrument.started());
  EnumerateComPorts(nullptr, true);
  assign("COM3", "OstraB/D");
  std::ofstream(cFolder_ + "/job.tesk", std::ios::binary) << "old\r\n";
  const CVEXACommandLineInfo info = importInfo(cFolder_ + "/job.tesk");
  EXPECT_EQ(readFile(cFolder_ + "/job.tesk"), "old\r\n") << "the start-up check leaves an existing target";

  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  CVEXAViewServer* view = dialog.View();
  QTreeWidgetItem* port = root(*view, "COM3");
  ASSERT_NE(port, nullptr);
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

  dialog.ConfirmButton()->click();
  EXPECT_EQ(dialog.result(), platform::ui::IDOK);
  EXPECT_EQ(readFile(cFolder_ + "/job.tesk"), std::string(kJob2Fixpoints) + kJob2Measurements)
      << "both parts, in order, in the one file";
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
  EXPECT_NE(dialog.result(), platform::ui::IDOK);
}

TEST_F(ServerDlgTest, CancelDuringTheTransferStopsItAndKeepsTheOldFile) {
  ASSERT_NO_FATAL_FAILURE(startInstrument());
  std::ofstream(cFolder_ + "/job.tesk", std::ios::binary) << "old\r\n";
  const CVEXACommandLineInfo info = importInfo(cFolder_ + "/job.tesk");
  CServerDlg dialog(info);
  ASSERT_TRUE(dialog.Create(CServerDlg::IDD));
  ASSERT_NO_FATAL_FAILURE(selectJob(dialog));
  CVEXAViewServer* view = dialog.View();
  // The user cancels (or closes the dialog) while the dialog waits for the transfer.
  bool cancelled = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (dialog.Waiting() && !cancelled) {
      cancelled = true;
      dialog.CancelButton()->click();
    }
  });
  user.start(50);
  dialog.ConfirmButton()->click();
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(dialog.result(), platform::ui::IDCANCEL);
  EXPECT_FALSE(view->DriverOf("COM3")->workerRunning());
  EXPECT_EQ(view->DriverOf("COM3")->pendingJobs(), 0u);
  EXPECT_EQ(readFile(cFolder_ + "/job.tesk"), "old\r\n") << "a cancelled receive never replaces the target";
}

}  // namespace
