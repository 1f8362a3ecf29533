// Uploads started by the upload start message, end to end: the program hosted in this
// process, the simulated instrument on a pseudo-terminal as COM1 (OstraF at 38400), the
// generated upload files as the selection. Screenshots of the progress dialog go to the
// artefacts folder.

#include "FenloFixture.h"

#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "platform/ui/Window.h"
#include "software-upload/application/windows/DeletionDialog.h"
#include "software-upload/engine/tests/SimulatedUpload.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>

namespace {

using nlohmann::json;

// Drives the hosted program by window message, menu command and slot runner, then checks the
// message ids it prompted, what the simulated instrument reports and whether the view is still
// busy. Tests that need an instrument start it first, assign it to the port and only then start
// the program. The fixture puts a manual clock in place of the process clock before any of that,
// so the program's waits are measured in test time. The progress sink connects the two threads:
// the engine reports from its worker, while dialog checks and Cancel presses belong to the
// user-interface thread.
const std::string kFixtures = std::string(UPLOAD_FIXTURES_DIR) + "/transfer";
// A selection is one string: the folder, then the file names, each behind a '>'. Here the folder
// ends in /transfer and four names follow, with survey.bin at their head.
const std::string kPackage = kFixtures + ">survey.bin>survey_en.bin>survey_de.bin>survey.app";

// Starting state of the simulated instrument: one language in slot 0 and no "device" or "scanra"
// entry. Tests take their own copy and add faults or languages to it, so a change here reaches
// nearly all runs in this file.
json familyOne() {
  return json{{"version", {2, 20, 0}},
              {"limits", {2, 0, 0, 2, 99, 0}},
              {"systemLoaderVersion", {1, 0, 0}},
              {"edm", {{"class", 1}, {"version", {1, 40, 0}}}},
              {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}},
              {"languages", {{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}}}},
              {"charSets", {{{"id", 0}, {"name", "LATIN"}}}}};
}

// Passes every call on to the view's dialog; on the worker, the first step past the start
// waits until the user-interface thread has pressed the dialog's Cancel.
class CancellingSink : public upload::IProgressSink {
 public:
  explicit CancellingSink(QueuedProgressSink& target) : target_(target) {}
  void openWindow() override { target_.openWindow(); }
  void closeWindow() override { target_.closeWindow(); }
  void setProgress(int total, const std::string& text) override { target_.setProgress(total, text); }
  // The position is passed on first, so the dialog already shows the step when Cancel is pressed.
  // Position 0 is the start and presses nothing; the first position above it does, and later steps
  // return early.
  void stepProgress(int position) override {
    target_.stepProgress(position);
    if (position <= 0 || pressed_) return;
    pressed_ = true;
    // Blocking holds the worker inside this step until the click has been handled, so Cancel lands
    // in the middle of a block and not at some later moment. Run on the user-interface thread
    // itself, this connection type would deadlock.
    QMetaObject::invokeMethod(
        qApp,
        [this] {
          CUploadProgressDlg* dialog = target_.Dialog();
          ASSERT_NE(dialog, nullptr);
          QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        },
        Qt::BlockingQueuedConnection);
  }
  void enableCancel(bool enabled) override { target_.enableCancel(enabled); }
  void showPanel(upload::ProgressPanel panel, bool shown) override { target_.showPanel(panel, shown); }
  void setCaption(const std::string& caption) override { target_.setCaption(caption); }
  void update() override { target_.update(); }
  void pumpOneMessage() override { target_.pumpOneMessage(); }
  bool pressed() const { return pressed_; }

 private:
  QueuedProgressSink& target_;
  // Atomic because the worker writes it in stepProgress while the test's thread reads it through
  // pressed().
  std::atomic<bool> pressed_{false};
};

class UploadRun : public FenloTest {
 protected:
  UploadRun() : useClock_(clock_) { std::filesystem::create_directories(internal_.path() + "/CONF"); }
  // The program and the instrument are held by the base class, which is destroyed after the
  // members of this class. They are released here, program first, so that neither outlives clock_
  // and useClock_.
  ~UploadRun() override {
    app_.reset();
    peer_.reset();
  }

  // Records what the dialog showed and whether an instrument command was enabled meanwhile.
  void watchDialog() {
    // The observer gets the name of the sink call as text; "open", "panel" and "step" matter here.
    // It captures this fixture, so it has to be installed after startApp and before the upload.
    view().ProgressSink().observer = [this](CUploadProgressDlg& dialog, const char* call) {
      int count = 0;
      const int* commands = fenlo::InstrumentCommands(count);
      // The flag latches: one command found enabled during any observed call keeps it true for the
      // rest of the test.
      for (int i = 0; i < count; ++i) enabledDuringRun_ = enabledDuringRun_ || frame().QueryCommand(commands[i]).enabled;
      const std::string what = call;
      if (what == "panel") {
        std::string panels;
        // Builds one digit per panel in the order connecting, erasing, progress, working, so
        // "1000" is connecting alone and "0010" the bar alone. isVisibleTo asks about the panel
        // relative to the dialog, which does not depend on the dialog itself being on screen. A
        // state equal to the last one is not stored again.
        for (int id : {CUploadProgressDlg::IDC_CONNECTING, CUploadProgressDlg::IDC_ERASING,
                       CUploadProgressDlg::IDC_PROGRESS, CUploadProgressDlg::IDC_WORKING})
          panels += dialog.GetDlgItem(id)->isVisibleTo(&dialog) ? '1' : '0';
        if (panelStates_.empty() || panelStates_.back() != panels) panelStates_.push_back(panels);
      }
      if (what == "step" && dialog.BarMode()) {
        // The label ends in a percent sign, so "45%" loses its last character and is stored as 45.
        percents_.push_back(dialog.GetDlgItemText(CUploadProgressDlg::IDC_PERCENT).chopped(1).toInt());
        // One picture is enough: the first step with a percent above 0, so that the bar has
        // something to show.
        if (percents_.back() > 0 && !shotTaken_) {
          shotTaken_ = true;
          dialog.grab().save(QStringLiteral(TERRAK_ARTIFACT_DIR "/fenlo-progress-bar.png"));
        }
      }
      if (what == "open") dialog.grab().save(QStringLiteral(TERRAK_ARTIFACT_DIR "/fenlo-progress-open.png"));
    };
  }
  // The selection has to be in the document before the message is sent. The tests read prompts and
  // instrument state straight after this call, so it must not return before the run is over.
  void startUpload() {
    document().SetUploadSelection(kPackage);
    platform::ui::SendMessage(platform::ui::windowHandle(&view()), WM_START_UPLOAD);
  }

  // Declared ahead of useClock_, which is built from it: members are constructed in this order and
  // destroyed in reverse, so the clock in use goes out of use before it is destroyed.
  platform::process::ManualClock clock_;
  platform::process::ScopedClock useClock_;
  bool enabledDuringRun_ = false;
  bool shotTaken_ = false;
  std::vector<std::string> panelStates_;
  std::vector<int> percents_;
};

TEST_F(UploadRun, AnUploadShowsItsStepsAndEndsWithTheSuccessMessage) {
  startInstrument(familyOne());
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  ASSERT_EQ(view().Family(), 1);
  ASSERT_EQ(document().m_nBaudRate, 38400);
  watchDialog();
  startUpload();
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61209});
  EXPECT_TRUE(hasProgram("SURVEY")) << peer_->state().dump();
  // The success message is already recorded at this point, but the dialog's removal may still need
  // events to be handled, hence the pumping and not a plain check.
  ASSERT_TRUE(fenlo::testing::pumpUntil([&] { return view().ProgressDialog() == nullptr; }));
  // The panels switched: connecting alone, then the bar alone.
  EXPECT_NE(std::find(panelStates_.begin(), panelStates_.end(), "1000"), panelStates_.end());
  EXPECT_NE(std::find(panelStates_.begin(), panelStates_.end(), "0010"), panelStates_.end());
  // The percent rises within a file's blocks.
  EXPECT_NE(std::adjacent_find(percents_.begin(), percents_.end(), std::less<int>()), percents_.end())
      << ::testing::PrintToString(percents_);
  EXPECT_FALSE(enabledDuringRun_) << "instrument commands stay disabled while the engine runs";
  EXPECT_FALSE(view().IsBusy());
  EXPECT_TRUE(frame().QueryCommand(fenlo::ID_SAVE_CONFIGURATION).enabled);
  EXPECT_TRUE(std::filesystem::exists(TERRAK_ARTIFACT_DIR "/fenlo-progress-bar.png"));
}

// A silent instrument while the program is being closed on it: the progress dialog offers
// Cancel during the wait, and pressing it ends the upload within seconds, saying that it was
// cancelled. Bounded in real time: a Cancel that did nothing would leave the wait to the
// cable pulled 20 s later, which fails the test instead of hanging it.
TEST_F(UploadRun, CancelEndsTheWaitForASilentInstrument) {
  json upload = familyOne();
  // With 1000 repeats the call stays silent through any retries, so the wait cannot end by an
  // answer that comes late.
  upload["faults"] = {{{"call", "LDR_CloseTransfer"}, {"kind", "silence"}, {"times", 1000}}};
  startInstrument(upload);
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  bool pressed = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    CUploadProgressDlg* dialog = view().ProgressSink().Dialog();
    // Three conditions hold the press back: it has not happened yet, the dialog exists, and its
    // Cancel is enabled. The transcript check after them makes sure that the silence has begun; an
    // earlier press would cancel a healthy transfer and test something else.
    if (pressed || dialog == nullptr || !dialog->CancelButton()->isEnabled()) return;
    const auto lines = peer_->transcript();
    if (std::find(lines.begin(), lines.end(), "FAULT: LDR_CloseTransfer silence") == lines.end()) return;
    pressed = true;
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
  });
  // startUpload blocks this thread, so the timer fires only because events are still served during
  // the upload.
  watcher.start(5);
  std::uint64_t silentAt = 0;
  bool pulled = false;
  const auto realBegin = std::chrono::steady_clock::now();
  {
    // Keeps the test-clock time at which the silence began, the starting point for the limit
    // checked below, and stands by to pull the cable if Cancel has no effect.
    upload::testing::SilenceWatcher cable(*peer_, "FAULT: LDR_CloseTransfer silence",
                                          [&] { silentAt = clock_.tickMs(); });
    startUpload();
    cable.finished();
    pulled = cable.pulled();
  }
  watcher.stop();
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(pulled) << "the upload went on waiting after Cancel";
  EXPECT_LT(std::chrono::steady_clock::now() - realBegin, std::chrono::seconds(20));
  // A second limit, in test time: the engine's clean-up limit plus 3000 ms, counted from the start
  // of the silence. The check above it measures real time, which the manual clock does not show.
  EXPECT_LT(clock_.tickMs() - silentAt, upload::CUploadEngine::kCleanUpLimitMs + 3000u) << "ended within seconds";
  const auto ids = prompt_.shownIds();
  // Compares the whole list, so a further message next to the cancel notice 61406 would fail. The
  // loop below also rules out a message captioned with the name of the silent call.
  EXPECT_EQ(ids, std::vector<unsigned>{61406});
  for (const auto& m : prompt_.shown()) EXPECT_NE(m.caption, "LDR_CloseTransfer") << m.text;
  EXPECT_FALSE(fenlo::engineRunning());
  EXPECT_FALSE(view().IsBusy());
}

// The program's own start-up gives every connection the settings' reader of the port's
// configured instrument: this test installs none itself.
TEST_F(UploadRun, TheStartUpInstallsTheReaderOfThePortsInstrument) {
  // Cleared before startApp, so a reader left by an earlier test in this process cannot make the
  // check pass.
  upload::CUploadEngine::setPortInstrumentReader(nullptr);
  startInstrument(familyOne());
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  auto engine = fenlo::makeEngine(document().Link());
  ASSERT_EQ(engine->Connect(), 0);
  EXPECT_EQ(engine->configuredInstrument(), "OstraF");
  engine->Disconnect();
}

TEST_F(UploadRun, ACancelMidBlockShowsTheNoticeAndLeavesNoPartialProgram) {
  startInstrument(familyOne());
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  watchDialog();
  CancellingSink cancelling(view().ProgressSink());
  // The wrapper lives on this test's stack and passes calls to the view's own sink. That sink is
  // put back right after the run, before the wrapper goes out of scope, so no pointer to it stays
  // behind.
  fenlo::setProgressSink(&cancelling);
  startUpload();
  fenlo::setProgressSink(&view().ProgressSink());
  EXPECT_TRUE(cancelling.pressed());
  EXPECT_GE(view().UiPort().NoticesShown(), 1) << "notice 174 while the instrument deletes the partial object";
  const auto ids = prompt_.shownIds();
  EXPECT_EQ(std::find(ids.begin(), ids.end(), 61208u), ids.end()) << "a cancelled run says it was cancelled, no more";
  EXPECT_NE(std::find(ids.begin(), ids.end(), 61406u), ids.end());
  EXPECT_EQ(std::find(ids.begin(), ids.end(), 61209u), ids.end());
  EXPECT_FALSE(hasProgram("SURVEY")) << peer_->state().dump();
  // With the empty array as default, an instrument that recorded no cancelled object fails the
  // check and prints its state instead of throwing.
  EXPECT_NE(peer_->state().value("cancelled", json::array()).dump().find("SURVEY"), std::string::npos)
      << peer_->state().dump();
  EXPECT_FALSE(enabledDuringRun_);
  EXPECT_FALSE(fenlo::engineRunning());
}

}  // namespace

namespace {

// Fills the given slots with the shared fixture folder and a file list; slots not named keep their
// default. The list is either a single name or several names, each behind a '>'.
CFenloView::WizardSelection selectionOf(std::initializer_list<std::pair<int, const char*>> kinds) {
  CFenloView::WizardSelection selection;
  for (const auto& [slot, files] : kinds) selection[slot] = {true, kFixtures, files};
  return selection;
}

TEST_F(UploadRun, TheWizardsKindsLoadInSlotOrderWithOneSuccessMessage) {
  startInstrument(familyOne());
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  watchDialog();
  // Slot 5 is listed before slot 1 on purpose. The document keeps the selection loaded last, and
  // the final check finds slot 5's files there, which shows that slot 1 went first.
  EXPECT_EQ(view().RunWizardSlots(selectionOf({{5, ">CONFIG1.TLF>MYCONF.LNG"}, {1, "edm105.bin"}}), "OstraF"), 0);
  EXPECT_FALSE(enabledDuringRun_) << "the wizard's uploads keep the view busy";
  EXPECT_FALSE(view().IsBusy());
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61209});
  EXPECT_EQ(prompt_.shown().back().icon, platform::prompt::Icon::Information) << "a success is no warning";
  EXPECT_EQ(peer_->state()["loaders"]["edm"]["tokens"], json::array({"S1", "AB12", "S2", "CD34"}));
  EXPECT_TRUE(std::filesystem::exists(internal_.path() + "/CONF/CONFIG1.TLF"));
  EXPECT_EQ(document().m_strUploadSelection, kFixtures + ">CONFIG1.TLF>MYCONF.LNG");
}

// A slot's folder a stands beside a file named a\edm105.bin, which the joined text of the
// folder and a name also reads as: the slot loads the file of the folder it was chosen in,
// and the other stays as it was.
TEST_F(UploadRun, AWizardSlotLoadsTheFilesOfItsOwnFolder) {
  startInstrument(familyOne());
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  testsupport::TempDir place;
  const std::filesystem::path folder = std::filesystem::path(place.path()) / "a";
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(kFixtures + "/edm105.bin", folder / "edm105.bin");
  // The backslash is an ordinary character in this file name, so the call makes a file next to
  // folder a, not one inside it.
  place.write("a\\edm105.bin", "no upload file");
  CFenloView::WizardSelection selection;
  selection[1] = {true, folder.string(), "edm105.bin"};
  EXPECT_EQ(view().RunWizardSlots(selection, "OstraF"), 0);
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61209});
  EXPECT_EQ(peer_->state()["loaders"]["edm"]["tokens"], json::array({"S1", "AB12", "S2", "CD34"}));
  EXPECT_EQ(place.read("a\\edm105.bin"), "no upload file");
}

TEST_F(UploadRun, AnInstrumentWithoutTargetSearchStopsBeforeThatKind) {
  startInstrument(familyOne());
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  // Slot 3 ends the run with result 8 and message 61366. Slot 5 comes later in the order, so its
  // CONFIG1.TLF must not turn up in the CONF folder.
  EXPECT_EQ(view().RunWizardSlots(selectionOf({{3, "edm105.bin"}, {5, "CONFIG1.TLF"}}), "OstraF"), 8);
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61366});
  EXPECT_FALSE(std::filesystem::exists(internal_.path() + "/CONF/CONFIG1.TLF"));
}

}  // namespace

namespace {

TEST_F(UploadRun, OffLineModeAsksFirstAndSwitchesTheInstrumentToLocalMode) {
  startInstrument(familyOne());
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  prompt_.queue(platform::prompt::Answer::No);
  // True here means that the command was carried out, not that the user agreed: it is expected
  // after No as well as after Yes. The instrument's localMode tells the two answers apart.
  EXPECT_TRUE(frame().ExecuteCommand(fenlo::ID_OFFLINE_MODE));
  EXPECT_FALSE(peer_->state().value("localMode", false));
  prompt_.queue(platform::prompt::Answer::Yes);
  EXPECT_TRUE(frame().ExecuteCommand(fenlo::ID_OFFLINE_MODE));
  EXPECT_TRUE(peer_->state().value("localMode", false)) << peer_->state().dump();
  const auto shown = prompt_.shown();
  // Two questions and nothing else: switching to local mode shows no message of its own.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].stringId, 61302u);
  EXPECT_EQ(shown[0].caption, "Fenlo");
  EXPECT_FALSE(view().IsBusy());
}

// The question names the instrument chosen on the port, whichever of the two families it is.
TEST_F(UploadRun, OffLineQuestionNamesTheInstrumentChosen) {
  struct Row {
    const char* chosen;
    const char* other;
  };
  for (const Row& row : {Row{"OstraE", "OstraF"}, Row{"OstraF", "OstraE"}}) {
    SCOPED_TRACE(row.chosen);
    assign(row.chosen);
    startApp();
    ASSERT_TRUE(started_);
    // No instrument is started in this test, so the answer has to be No; the wording of the
    // question is all that is checked.
    prompt_.queue(platform::prompt::Answer::No);
    EXPECT_TRUE(frame().ExecuteCommand(fenlo::ID_OFFLINE_MODE));
    const auto shown = prompt_.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].stringId, 61302u);
    EXPECT_NE(shown[0].text.find(std::string("on your ") + row.chosen + "\ninstrument"), std::string::npos)
        << shown[0].text;
    EXPECT_EQ(shown[0].text.find(row.other), std::string::npos) << shown[0].text;
    // Both resets prepare the next row: without the first, its count of one message would fail,
    // and without the second, the old program would still be there when startApp runs again.
    prompt_.clear();
    app_.reset();
  }
}

}  // namespace

namespace {

TEST_F(UploadRun, DeleteSystemLanguageConnectsAroundItsDialog) {
  json upload = familyOne();
  upload["languages"] = json::array({{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}},
                                     {{"slot", 1}, {"name", "DEUTSCH"}, {"charSet", 0}}});
  startInstrument(upload);
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  bool busyMeanwhile = false;
  auto* timer = new QTimer(&frame());
  // ExecuteCommand stays inside the modal dialog, so a timer has to find the dialog and work it.
  // It stops before the click, so that events handled during the deletion cannot press the button
  // again.
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    auto* dialog = qobject_cast<CDeletionDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    // Sampled while the dialog is open, since both values are back to normal once the command
    // returns.
    busyMeanwhile = view().IsBusy() && !frame().QueryCommand(fenlo::ID_MEMORY).enabled;
    dialog->List()->selectAll();
    QTest::mouseClick(dialog->DeleteButton(), Qt::LeftButton);
  });
  timer->start(5);
  EXPECT_TRUE(frame().ExecuteCommand(fenlo::ID_DELETE_LANGUAGE));
  EXPECT_TRUE(busyMeanwhile);
  EXPECT_FALSE(view().IsBusy());
  const json languages = peer_->state()["languages"];
  // Everything in the list was selected, yet ENGLISH in slot 0 stays and DEUTSCH in slot 1 is
  // gone.
  ASSERT_EQ(languages.size(), 1u) << languages.dump();
  EXPECT_EQ(languages[0]["name"], "ENGLISH");
  EXPECT_FALSE(fenlo::engineRunning());
}

TEST_F(UploadRun, PortSettingsReadTheSelectedPortAgain) {
  assign("");
  startApp();
  ASSERT_TRUE(started_);
  EXPECT_EQ(view().Family(), 100);
  // The user chose another instrument on the page; nothing stored for it: 19200 baud.
  writeIni("[COM]\r\nSelected=1\r\nPortname1=COM1\r\nCOM1=RemvoF\r\n");
  UlmIniAccess::reset();
  // Runs once the sheet's own event loop is going and closes the sheet without confirming it. The
  // port is read again all the same, so family 100 from the start becomes 4.
  QTimer::singleShot(0, [] {
    if (QWidget* sheet = QApplication::activeModalWidget()) sheet->close();
  });
  EXPECT_TRUE(frame().ExecuteCommand(fenlo::ID_PORT_SETTINGS));
  EXPECT_EQ(view().Family(), 4);
  EXPECT_EQ(document().m_nInstrumentFamily, 4);
  EXPECT_EQ(document().m_nPort, 1);
  EXPECT_EQ(document().m_nBaudRate, 19200);
  EXPECT_EQ(app_->m_strPortInstrument, "RemvoF");
  EXPECT_EQ(frame().windowTitle(), QStringLiteral("SolvarTerrak - Fenlo"));
}

}  // namespace
