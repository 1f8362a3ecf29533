/*
 * Drives CProgressReporter with a sink that writes down each call as a line of text, so that the
 * order and number of window calls can be compared with a list. The fixture connects the sink and
 * sets the upload parameters but leaves the window closed. Tests of an open window first call
 * openAndForget, which drops the lines of the opening. The rest covers the running flag, which
 * Cancel clears and SetUploadParameters sets again, and the closing of a window left open at
 * destruction.
 */
#include "software-upload/engine/ProgressReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace upload {
namespace {

// Records every call of the reporter as one line, in order.
class RecordingSink : public IProgressSink {
 public:
  std::vector<std::string> calls;

  void openWindow() override { calls.push_back("open"); }
  void closeWindow() override { calls.push_back("close"); }
  void setProgress(int total, const std::string& itemText) override {
    calls.push_back("progress " + std::to_string(total) + " " + itemText);
  }
  void stepProgress(int position) override { calls.push_back("step " + std::to_string(position)); }
  void enableCancel(bool enabled) override { calls.push_back(enabled ? "cancel on" : "cancel off"); }
  void showPanel(ProgressPanel panel, bool shown) override {
    // Indexed by the panel's numeric value, so the names must stay in the order of ProgressPanel;
    // a new panel needs its name here, or the index runs past the array.
    static const char* const names[] = {"connecting", "erasing", "bar", "working"};
    calls.push_back(std::string(shown ? "show " : "hide ") + names[static_cast<int>(panel)]);
  }
  void setCaption(const std::string& caption) override { calls.push_back("caption " + caption); }
  void update() override { calls.push_back("update"); }
  void pumpOneMessage() override { calls.push_back("pump"); }
};

class ProgressReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reporter.SetProgressSink(&sink);
    reporter.SetUploadParameters(3, 19200, 1, "/data>APP1.app");
  }
  // Opening sends six calls of its own; clearing them lets a test compare the sink with just the
  // calls it makes.
  void openAndForget() {
    reporter.OpenProgressWindow();
    sink.calls.clear();
  }

  // Declared before the reporter, because members are destroyed in reverse order and the reporter
  // may still send "close" to the sink from its destructor.
  RecordingSink sink;
  CProgressReporter reporter;
};

TEST_F(ProgressReporterTest, SetUploadParametersStoresValuesAndStartsRunning) {
  // An old return code and a cancelled run are set up first, so the checks below show that new
  // parameters reset both.
  reporter.lastReturnCode = 3103;
  reporter.Cancel();
  reporter.SetUploadParameters(4, 9600, 5, "/x>A.app");
  EXPECT_EQ(reporter.portNumber(), 4);
  EXPECT_EQ(reporter.baudRate(), 9600);
  EXPECT_EQ(reporter.family(), 5);
  EXPECT_EQ(reporter.fileList(), "/x>A.app");
  EXPECT_TRUE(reporter.IsRunning());
  EXPECT_EQ(reporter.lastReturnCode, 0);
  EXPECT_FALSE(reporter.IsProgressWindowOpen());
}

TEST_F(ProgressReporterTest, OpeningHidesEveryPanelOnceAndClosingOnce) {
  reporter.OpenProgressWindow();
  // The second call must add nothing, or the list below would hold the opening twice.
  reporter.OpenProgressWindow();
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"open", "hide connecting", "hide erasing",
                                                  "hide bar", "hide working", "update"}));
  EXPECT_TRUE(reporter.IsProgressWindowOpen());
  sink.calls.clear();
  reporter.CloseProgressWindow();
  reporter.CloseProgressWindow();
  EXPECT_EQ(sink.calls, std::vector<std::string>{"close"});
  EXPECT_FALSE(reporter.IsProgressWindowOpen());
}

TEST_F(ProgressReporterTest, StepsBeforeTheWindowOpensRecordNothing) {
  reporter.BeginStep(StepKind::Download, "C:\\DATA\\JOB.TESK", 900);
  reporter.StepTo(450);
  reporter.ShowStepKind(StepKind::Transfer);
  reporter.EnableCancel(true);
  EXPECT_TRUE(sink.calls.empty());
}

struct KindCase {
  StepKind kind;
  std::vector<std::string> calls;
};

// Download and Reinitialise also set a caption, compared here as raw bytes, and Download leaves
// the working panel as it is. A kind outside the table, 9 here, is handled like a transfer except
// that the working panel is not touched.
TEST_F(ProgressReporterTest, EachStepKindSwitchesTheDialogAsItsTableSays) {
  const std::vector<KindCase> cases = {
      {StepKind::Connect,
       {"cancel off", "show connecting", "hide erasing", "hide bar", "hide working", "update"}},
      {StepKind::Delete,
       {"cancel off", "hide connecting", "show erasing", "hide bar", "hide working", "update"}},
      {StepKind::Transfer,
       {"cancel on", "hide connecting", "hide erasing", "show bar", "hide working", "update"}},
      {StepKind::Memory,
       {"cancel off", "hide connecting", "hide erasing", "hide bar", "show working", "update"}},
      {StepKind::Download,
       {"cancel on", "hide connecting", "hide erasing", "show bar", "caption \xD5\xFD\xD4\xDA\xCF\xC2\xD4\xD8",
        "update"}},
      {StepKind::Reinitialise,
       {"cancel off", "hide connecting", "hide erasing", "hide bar", "show working",
        "caption \xB3\xF5\xCA\xBC\xBB\xAF:", "update"}},
      {static_cast<StepKind>(9),
       {"cancel on", "hide connecting", "hide erasing", "show bar", "update"}},
  };
  openAndForget();
  // One reporter goes through all the kinds, so each must send its own full set of switches
  // whatever came before: Delete sends "hide bar" although Connect has just hidden it.
  for (const KindCase& c : cases) {
    sink.calls.clear();
    reporter.ShowStepKind(c.kind);
    EXPECT_EQ(sink.calls, c.calls) << "kind " << static_cast<int>(c.kind);
  }
}

TEST_F(ProgressReporterTest, TransferShowsTheBarWithCancelAndTheNextConnectHidesBoth) {
  openAndForget();
  reporter.BeginStep(StepKind::Transfer, "/data/APP1.app", 4096);
  reporter.StepTo(450);
  // A step without an item has a null text, which the reporter replaces with its waiting text, and
  // a total of 0.
  reporter.BeginStep(StepKind::Connect, nullptr, 0);
  EXPECT_EQ(sink.calls,
            (std::vector<std::string>{
                "progress 4096 APP1.app", "cancel on", "hide connecting", "hide erasing",
                "show bar", "hide working", "update", "step 450",
                "progress 0 请等待...", "cancel off", "show connecting",
                "hide erasing", "hide bar", "hide working", "update"}));
}

TEST_F(ProgressReporterTest, ItemTextIsTheFileNamePartOfEitherSeparator) {
  openAndForget();
  reporter.BeginStep(StepKind::Transfer, "C:\\GSW\\APP2.app", 1);
  reporter.BeginStep(StepKind::Transfer, "APP3.app", 1);
  EXPECT_EQ(sink.calls[0], "progress 1 APP2.app");
  // Each transfer step makes seven calls: progress, cancel, four panels and update. The first step
  // fills indexes 0 to 6, so the second begins at 7.
  EXPECT_EQ(sink.calls[7], "progress 1 APP3.app");
}

TEST_F(ProgressReporterTest, PumpMessagesDispatchesAtMostOneMessagePerCall) {
  openAndForget();
  EXPECT_EQ(reporter.PumpMessages(), 0);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"pump"});
}

TEST_F(ProgressReporterTest, CancelFromAnotherThreadClearsTheRunningFlag) {
  // The flag is already set because SetUp called SetUploadParameters.
  ASSERT_TRUE(reporter.IsRunning());
  std::thread canceller([this] { reporter.Cancel(); });
  // Joining first makes sure that Cancel has finished before the flag is read.
  canceller.join();
  EXPECT_FALSE(reporter.IsRunning());
}

TEST_F(ProgressReporterTest, DestroyingTheReporterClosesAnOpenWindow) {
  // Lives outside the inner block, so that it is still there when the reporter's destructor sends
  // its last call.
  RecordingSink own;
  {
    CProgressReporter local;
    local.SetProgressSink(&own);
    local.OpenProgressWindow();
  }
  EXPECT_EQ(own.calls.back(), "close");
}

}  // namespace
}  // namespace upload
