// The transfer command through the install wizard, end to end: the program hosted in this
// process, the wizard walked on the generated OstraF folder (drive W:), and the slots loaded
// into the simulated instrument on a pseudo-terminal as COM1 by the view's slot runner, with
// its pauses on the test clock.

#include "FenloFixture.h"

#include "platform/fs/DriveMap.h"
#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "software-upload/application/wizard/sheet/SteeringPages.h"
#include "software-upload/application/wizard/sheet/tests/WizardDriver.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "tools/testsupport/ModalScript.h"

#include <filesystem>
#include <mutex>

namespace {

using nlohmann::json;
using fenlo::CInstWizardPageMain;
using fenlo::CInstWizardPageOtherSensorSoftware;
using fenlo::CInstWizardPropertySheet;
using fenlo::wizard::WizardPage;
namespace fs = std::filesystem;
namespace wt = fenlo::wizardtest;

// A script walks the wizard while the transfer command keeps its sheet open; afterwards the tests
// check the instrument's state, the prompts and the number of 2000 ms pauses. The fixture copies
// the wizard folders to a temporary directory, maps it as drive W: and puts a recording clock in
// place. startInstrument then brings up the instrument, the port and the program, transfer runs
// the command, and walkSoftware is the script for the other software. The pause count shows how
// far the slot runner came: three after a full run of three kinds, one when the second kind is
// refused.
const char kFolder[] = "W:\\软件";

// The test clock, keeping every pause it was asked for.
class PauseRecordingClock : public platform::process::ManualClock {
 public:
  // The lock covers only the note of the pause and is released before the clock's own sleep, so a
  // sleeping thread cannot hold up count() on another.
  void sleepMs(std::uint32_t ms) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pauses_.push_back(ms);
    }
    ManualClock::sleepMs(ms);
  }
  int count(std::uint32_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count(pauses_.begin(), pauses_.end(), ms));
  }

 private:
  std::mutex mutex_;
  std::vector<std::uint32_t> pauses_;
};

// The flag changes two things together: the device type gets 0x800 instead of 0, and a "scanra"
// version is added. Setting one without the other would describe an instrument that no test here
// uses.
json ostraF(bool scanra) {
  json upload{{"version", {2, 20, 0}},
              {"limits", {2, 0, 0, 2, 99, 0}},
              {"systemLoaderVersion", {1, 0, 0}},
              {"device", {{"class", 7}, {"type", scanra ? 0x800 : 0}}},
              {"edm", {{"class", 1}, {"version", {1, 40, 0}}}},
              {"krex", {{"version", {1, 8, 0}}}},
              {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}},
              {"languages", {{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}}}},
              {"charSets", {{{"id", 0}, {"name", "LATIN"}}}}};
  if (scanra) upload["scanra"] = json{{"version", {1, 2, 0}}};
  return upload;
}

class WizardUpload : public FenloTest {
 protected:
  // drive_ takes its folder from pc_, so pc_ has to be declared before it. The copies below must
  // be in place before a test opens the wizard: OstraF goes into the folder with the Chinese name,
  // OstraE directly under the root.
  WizardUpload() : useClock_(clock_), drive_('W', pc_.path()) {
    fs::create_directories(internal_.path() + "/CONF");
    fs::create_directories(pc_.path() + "/软件");
    fs::copy(fs::path(WIZARD_FOLDERS_DIR) / "OstraF", pc_.path() + "/软件", fs::copy_options::recursive);
    fs::copy(fs::path(WIZARD_FOLDERS_DIR) / "OstraE", pc_.path() + "/OstraE", fs::copy_options::recursive);
  }
  // Ends the program and the instrument while drive W: and the test clock still exist; left to the
  // base class, they would go after both.
  ~WizardUpload() override {
    app_.reset();
    peer_.reset();
  }

  // Hides the base class function of the same name, which is why the call inside is qualified;
  // without that it would call itself without end.
  void startInstrument(const json& upload, const std::string& instrument = "OstraF") {
    FenloTest::startInstrument(upload);
    assign(instrument, "38400");
    startApp();
    ASSERT_TRUE(started_);
  }
  // Runs the transfer command with script walking the wizard.
  void transfer(const std::function<void(CInstWizardPropertySheet&)>& script) {
    EXPECT_TRUE(testsupport::whileModal<CInstWizardPropertySheet>(
        script, [&] { EXPECT_TRUE(frame().ExecuteCommand(fenlo::ID_TRANSFER_FILES)); }));
  }
  // Other software: the boxes, then every line of each chosen page, then Finish.
  static void walkSoftware(CInstWizardPropertySheet& sheet, std::initializer_list<int> boxes,
                           const std::string& folder = kFolder) {
    ASSERT_TRUE(wt::check(sheet, CInstWizardPageMain::kOtherSoftware));
    wt::next(sheet);
    for (int box : boxes) ASSERT_TRUE(wt::check(sheet, box));
    wt::next(sheet);
    // The pages between the boxes and the summary depend on which boxes were ticked, so the loop
    // goes by page kind and not by a fixed count. If Next is refused the kind stays the same, and
    // the assertion in the loop ends the walk instead of repeating it forever.
    while (sheet.ActivePage()->Kind() != WizardPage::Summary) {
      const WizardPage page = sheet.ActivePage()->Kind();
      wt::choose(sheet, folder, true);
      wt::next(sheet);
      ASSERT_NE(sheet.ActivePage()->Kind(), page) << "Next stayed";
    }
    sheet.FinishButton()->click();
  }

  PauseRecordingClock clock_;
  platform::process::ScopedClock useClock_;
  testsupport::TempDir pc_;
  platform::fs::ScopedDrive drive_;
};

TEST_F(WizardUpload, TheChosenKindsLoadInSlotOrderWithPausesAndOneSuccessMessage) {
  startInstrument(ostraF(true));
  transfer([](CInstWizardPropertySheet& sheet) {
    walkSoftware(sheet, {CInstWizardPageOtherSensorSoftware::kEdm, CInstWizardPageOtherSensorSoftware::kApplications,
                         CInstWizardPageOtherSensorSoftware::kConfiguration});
  });
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61209}) << (prompt_.shown().empty() ? "" : prompt_.shown()[0].text);
  EXPECT_EQ(peer_->state()["loaders"]["edm"]["tokens"], json::array({"S1", "AB12", "S2", "CD34"})) << peer_->state().dump();
  EXPECT_TRUE(hasProgram("SURVEY")) << peer_->state().dump();
  // The configuration goes in as the instrument's configuration table, the parameters beside it.
  EXPECT_TRUE(fs::exists(internal_.path() + "/CONF/CONFIG1.TLF"));
  EXPECT_TRUE(fs::exists(internal_.path() + "/CONF/PARAM1.PAR"));
  EXPECT_TRUE(fs::exists(internal_.path() + "/APP/SURVEY.TXT"));
  // The last kind is followed by a pause as well, so three kinds give 3 and not 2.
  EXPECT_EQ(clock_.count(2000), 3) << "a pause after each kind";
  // The configuration went last: its selection is the document's.
  EXPECT_EQ(document().m_strUploadSelection.rfind(std::string(kFolder) + ">CONF1.TLF>", 0), 0u)
      << document().m_strUploadSelection;
  EXPECT_FALSE(view().IsBusy());
}

TEST_F(WizardUpload, WithoutTargetSearchTheRunStopsAtThatKind) {
  startInstrument(ostraF(false));
  transfer([](CInstWizardPropertySheet& sheet) {
    walkSoftware(sheet, {CInstWizardPageOtherSensorSoftware::kEdm, CInstWizardPageOtherSensorSoftware::kSqr,
                         CInstWizardPageOtherSensorSoftware::kConfiguration});
  });
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61366});
  EXPECT_EQ(peer_->state()["loaders"]["edm"]["tokens"], json::array({"S1", "AB12", "S2", "CD34"}));
  EXPECT_FALSE(peer_->state()["loaders"].contains("scanra")) << peer_->state().dump();
  EXPECT_FALSE(fs::exists(internal_.path() + "/CONF/CONFIG1.TLF"));
  // EDM loaded and had its pause; the second kind stopped the run before a pause, and the
  // configuration was never reached.
  EXPECT_EQ(clock_.count(2000), 1);
}

TEST_F(WizardUpload, SystemFirmwareChosenLastLoadsOnlyTheSystemImage) {
  startInstrument(ostraF(true));
  transfer([](CInstWizardPropertySheet& sheet) {
    // EDM chosen first, then the way back to the system firmware.
    ASSERT_TRUE(wt::check(sheet, CInstWizardPageMain::kOtherSoftware));
    wt::next(sheet);
    ASSERT_TRUE(wt::check(sheet, CInstWizardPageOtherSensorSoftware::kEdm));
    wt::next(sheet);
    wt::choose(sheet, kFolder);
    wt::next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
    wt::back(sheet);
    wt::back(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Software);
    wt::back(sheet);
    ASSERT_TRUE(wt::check(sheet, CInstWizardPageMain::kSystemFirmware));
    wt::next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::SystemFirmware);
    wt::choose(sheet, kFolder);
    wt::next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
    // The EDM choice is still marked after the way back. What gets loaded must follow the path
    // taken to the summary, not choices left over from another branch, and the missing "edm"
    // loader below confirms it.
    EXPECT_EQ(sheet.Flow().selected[fenlo::wizard::kEdmSlot], 1);
    sheet.FinishButton()->click();
  });
  EXPECT_FALSE(peer_->state()["loaders"].contains("edm")) << peer_->state().dump();
  EXPECT_TRUE(peer_->state()["loaders"].contains("system")) << peer_->state().dump();
  EXPECT_EQ(document().m_strUploadSelection, std::string(kFolder) + ">IMAGE104.SYS");
  const auto ids = prompt_.shownIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 61209u), 0) << "the engine's own message, not the wizard's";
  // The system image does not go through the slot runner's pauses, so the count stays 0 although a
  // load took place.
  EXPECT_EQ(clock_.count(2000), 0);
}

// The folder's "PRTXT01.TXT" is no upload file: the engine refuses the whole list it heads,
// and the run stops without the success message.
TEST_F(WizardUpload, OnOstraETheFirstPrinterTextGoesInFrontOfTheApplications) {
  json upload = ostraF(true);
  // The first number is 1 here where the shared description has 2; together with the OstraE
  // assignment it sets up the family 0 case asserted below.
  upload["limits"] = json::array({1, 0, 0, 2, 99, 0});
  startInstrument(upload, "OstraE");
  ASSERT_EQ(view().Family(), 0);
  transfer([](CInstWizardPropertySheet& sheet) {
    walkSoftware(sheet, {CInstWizardPageOtherSensorSoftware::kApplications}, "W:\\OstraE");
  });
  const std::string& selection = document().m_strUploadSelection;
  // The printer text must directly follow the folder, ahead of the application files, which the
  // next check finds further along as a program and its text side by side.
  EXPECT_EQ(selection.rfind("W:\\OstraE>PRTXT01.TXT>", 0), 0u) << selection;
  EXPECT_NE(selection.find(">ROADS.PRG>ROADS.ENG"), std::string::npos) << selection;
  const auto ids = prompt_.shownIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 61209u), 0);
  EXPECT_FALSE(hasProgram("ROADS"));
  // The only kind failed, so no pause was taken; a pause would mean that the runner had counted it
  // as loaded.
  EXPECT_EQ(clock_.count(2000), 0);
}

}  // namespace
