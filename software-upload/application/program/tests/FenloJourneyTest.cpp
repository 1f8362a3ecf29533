// Fenlo's main journey through its real window: the program started through its document
// template with a simulated OstraF on COM1, the status read through the view-system action,
// the install wizard run to its end on a Chinese folder through the transfer action, and the
// files checked on the simulated instrument. Screenshots of the main window, the status
// sheet and the progress dialog go to the artefacts folder.

#include "FenloFixture.h"

#include "platform/fs/DriveMap.h"
#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "software-upload/application/sheets/PSView.h"
#include "software-upload/application/wizard/sheet/SteeringPages.h"
#include "software-upload/application/wizard/sheet/tests/WizardDriver.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QPushButton>
#include <QStatusBar>

#include <filesystem>

namespace {

using nlohmann::json;
using fenlo::CInstWizardPageMain;
using fenlo::CInstWizardPageOtherSensorSoftware;
using fenlo::CInstWizardPropertySheet;
using fenlo::wizard::WizardPage;
namespace fs = std::filesystem;
namespace wt = fenlo::wizardtest;

const char kFolder[] = "W:\\软件";

json ostraF() {
  return json{{"version", {2, 20, 0}},
              {"instrumentNo", 612345},
              {"userName", "NORTH"},
              {"limits", {2, 0, 0, 2, 99, 0}},
              {"systemLoaderVersion", {1, 0, 0}},
              {"device", {{"class", 7}, {"type", 0}}},
              {"edm", {{"class", 1}, {"version", {1, 40, 0}}}},
              {"krex", {{"version", {1, 8, 0}}}},
              {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}},
              {"languages", {{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}}}},
              {"charSets", {{{"id", 0}, {"name", "LATIN"}}}},
              {"programs", {{{"slot", 0}, {"name", "ROADS"}, {"type", 102}, {"major", 2}, {"minor", 10},
                             {"build", 1}, {"identifier", 4100}}}}};
}

class FenloJourney : public FenloTest {
 protected:
  FenloJourney() : useClock_(clock_), drive_('W', pc_.path()) {
    fs::create_directories(internal_.path() + "/CONF");
    fs::create_directories(pc_.path() + "/软件");
    fs::copy(fs::path(WIZARD_FOLDERS_DIR) / "OstraF", pc_.path() + "/软件", fs::copy_options::recursive);
  }
  ~FenloJourney() override {
    app_.reset();
    peer_.reset();
  }
  void trigger(int command) {
    QAction* action = frame().CommandAction(command);
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }
  bool hasProgram(const std::string& name) {
    for (const json& p : peer_->state().value("programs", json::array()))
      if (p.value("name", std::string()) == name) return true;
    return false;
  }
  static QString shot(const char* name) { return QString::fromStdString(std::string(TERRAK_ARTIFACT_DIR) + "/" + name); }

  platform::process::ManualClock clock_;
  platform::process::ScopedClock useClock_;
  testsupport::TempDir internal_;
  testsupport::TempDir pc_;
  platform::fs::ScopedDrive drive_;
  std::unique_ptr<simulator::testing::InstrumentPeer> peer_;
};

TEST_F(FenloJourney, ConnectReadTheStatusRunTheWizardOnAChineseFolderAndFindTheFilesOnTheInstrument) {
  // Connect: the instrument on COM1, the port set for OstraF.
  peer_ = std::make_unique<simulator::testing::InstrumentPeer>(ostraF(), json{{"internal", internal_.path()}});
  ASSERT_TRUE(platform::registry::writeString(platform::registry::Hive::LocalMachine,
                                              platform::serial::kSerialCommKey, peer_->slavePath(), "COM1"));
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  ASSERT_EQ(view().Family(), 1);
  frame().grab().save(shot("fenlo-main-window.png"));

  // Read the status: the sheet reads the instrument page by page.
  QString number, software;
  EXPECT_TRUE(testsupport::whileModal<fenlo::CPSView>(
      [&](fenlo::CPSView& sheet) {
        number = sheet.GeneralPage().GetDlgItemText(fenlo::CGeneralStatusPage::kNumber);
        sheet.SetActivePage(2);
        software = sheet.SoftwarePage().GetDlgItemText(fenlo::CSoftwareStatusPage::kList);
        sheet.grab().save(shot("fenlo-status-software.png"));
        sheet.OkButton()->click();
      },
      [&] { trigger(fenlo::ID_VIEW_SYSTEM); }));
  EXPECT_EQ(number, QStringLiteral("612345"));
  EXPECT_TRUE(software.contains(QStringLiteral("ROADS"))) << software.toStdString();

  // The install wizard on the Chinese folder, to its end; the progress dialog is pictured.
  bool pictured = false;
  view().ProgressSink().observer = [&](CUploadProgressDlg& dialog, const char* call) {
    if (!pictured && std::string(call) == "step" && dialog.BarMode()) {
      pictured = true;
      dialog.grab().save(shot("fenlo-progress.png"));
    }
  };
  EXPECT_TRUE(testsupport::whileModal<CInstWizardPropertySheet>(
      [](CInstWizardPropertySheet& sheet) {
        ASSERT_TRUE(wt::check(sheet, CInstWizardPageMain::kOtherSoftware));
        wt::next(sheet);
        ASSERT_TRUE(wt::check(sheet, CInstWizardPageOtherSensorSoftware::kApplications));
        ASSERT_TRUE(wt::check(sheet, CInstWizardPageOtherSensorSoftware::kConfiguration));
        wt::next(sheet);
        while (sheet.ActivePage()->Kind() != WizardPage::Summary) {
          const WizardPage page = sheet.ActivePage()->Kind();
          wt::choose(sheet, kFolder, true);
          wt::next(sheet);
          ASSERT_NE(sheet.ActivePage()->Kind(), page) << "Next stayed";
        }
        sheet.FinishButton()->click();
      },
      [&] { trigger(fenlo::ID_TRANSFER_FILES); }));
  view().ProgressSink().observer = nullptr;

  // What the instrument holds now.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61209}) << (prompt_.shown().empty() ? "" : prompt_.shown()[0].text);
  EXPECT_TRUE(hasProgram("SURVEY")) << peer_->state().dump();
  EXPECT_TRUE(hasProgram("ROADS"));
  EXPECT_TRUE(fs::is_regular_file(internal_.path() + "/CONF/CONFIG1.TLF"));
  EXPECT_TRUE(fs::is_regular_file(internal_.path() + "/APP/SURVEY.TXT"));
  EXPECT_TRUE(pictured);
  EXPECT_FALSE(view().IsBusy());
  EXPECT_FALSE(fenlo::engineRunning());
}

}  // namespace
