/*
 * Exercises the driver base class without an instrument: its job queue, its single background
 * worker, its start checks and its name question. Jobs go in through AddJob and come out one per
 * ProcessNextJob call; a test driver records the transfers and deletes they lead to, while local
 * deletes really happen in a temporary folder mapped to D:. A worker that blocks on an event lets
 * the tests hold the driver in its running state, and CancelTransfer or Close brings it back.
 */
#include "data-exchange/drivers/Ostra.h"

#include "platform/fs/DriveMap.h"
#include "platform/process/Event.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace drivers {
namespace {

// Replaces the operations that need an instrument with ones that note their arguments and succeed.
// Queue, worker and local deletes stay those of COstra.
class RecordingDriver : public COstra {
 public:
  using COstra::COstra;
  int RefreshTree(int, int) override { return 1; }
  int Transfer(const std::string& source, int, const std::string& target, int, TreeItem, int moveFlag) override {
    calls.push_back("transfer " + source + " -> " + target + " " + std::to_string(moveFlag));
    return 1;
  }
  int Delete(const std::string& path, TreeItem) override {
    calls.push_back("delete " + path);
    return 1;
  }
  // A worker that runs until the gate opens or a cancel comes.
  void startGatedWorker() {
    StartWorker(
        [this] {
          // The loop waits in short steps because it has two events to watch; blocking on the gate
          // alone would miss a cancel.
          platform::process::Event* cancel = &m_events->cancel;
          while (!gate.isSet() && !cancel->isSet()) gate.wait(5);
          // The end is recorded before done is signalled, so a thread woken by done finds the
          // result in place. A worker let go by the gate reports no abort, a cancelled one does.
          SetWorkerEnd(nullptr, cancel->isSet());
          m_events->done.set();
        },
        nullptr);
  }
  platform::process::Event gate{true};
  std::vector<std::string> calls;
};

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

TEST(OstraJobs, QueueRunsOneJobPerIdleCallByKind) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive d('D', dir.path());
  dir.write("old/a/b.tesk", "x");
  dir.write("old/c.frt", "y");
  dir.write("single.tesk", "z");
  RecordingDriver driver(DriverHost{});
  SETTINGS settings;
  ASSERT_EQ(driver.Open("COM3", settings), 1);

  // The first number selects the work: 0 and 1 become transfers, 2 a delete through the driver, 4
  // a delete on the PC and 9 nothing. The last one arrives as the move flag.
  driver.AddJob({0, "COM3\\Jobs\\A", "D:\\", 0x441, 0x70, kNoItem, 2});
  driver.AddJob({1, "D:\\x.tesk", "COM3\\Jobs", 0x87, 0x441, kNoItem, 1});
  driver.AddJob({2, "COM3\\Jobs\\B", "", 0, 0, kNoItem, 0});
  driver.AddJob({4, "D:\\old", "", 0, 0, kNoItem, 0});
  driver.AddJob({4, "D:\\single.tesk", "", 0, 0, kNoItem, 0});
  driver.AddJob({9, "ignored", "", 0, 0, kNoItem, 0});
  // The ignored job takes a call as well, so six jobs need six calls and the seventh reports an
  // empty queue.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(driver.ProcessNextJob(), 1);
  EXPECT_EQ(driver.ProcessNextJob(), 0);
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"transfer COM3\\Jobs\\A -> D:\\ 2",
                                                    "transfer D:\\x.tesk -> COM3\\Jobs 1", "delete COM3\\Jobs\\B"}));
  EXPECT_FALSE(exists(dir.path() + "/old"));
  EXPECT_FALSE(exists(dir.path() + "/single.tesk"));
}

TEST(OstraJobs, AJobWaitsWhileAWorkerRuns) {
  RecordingDriver driver(DriverHost{});
  SETTINGS settings;
  ASSERT_EQ(driver.Open("COM3", settings), 1);
  driver.startGatedWorker();
  driver.AddJob({2, "COM3\\Jobs\\B", "", 0, 0, kNoItem, 0});
  // The result 1 means that work is left, not that the job ran: the job is still in the queue.
  EXPECT_EQ(driver.ProcessNextJob(), 1);
  EXPECT_EQ(driver.pendingJobs(), 1u);
  EXPECT_TRUE(driver.calls.empty());
  driver.gate.set();
  driver.CancelTransfer();  // waits for the worker and runs its end
  EXPECT_FALSE(driver.workerRunning());
  EXPECT_EQ(driver.pendingJobs(), 0u);  // cancelling clears the queue
}

TEST(OstraJobs, CancelEndsARunningWorkerAsAborted) {
  RecordingDriver driver(DriverHost{});
  SETTINGS settings;
  ASSERT_EQ(driver.Open("COM3", settings), 1);
  driver.SetBusy(1);
  driver.startGatedWorker();
  // The gate stays shut here, so the worker can end through the cancel alone, and Close has to
  // wait for it and clear the busy state.
  driver.Close();
  EXPECT_FALSE(driver.workerRunning());
  EXPECT_EQ(driver.IsBusy(), 0);
  EXPECT_EQ(driver.lastAborted(), 1);
  EXPECT_EQ(driver.Open("COM3", settings), 1);  // a second open creates nothing and clears the flag
  EXPECT_EQ(driver.lastAborted(), 0);
}

TEST(OstraJobs, CheckCanStartAndPortLabel) {
  platform::prompt::ScriptedPrompt prompt;
  platform::prompt::setPort(&prompt);
  RecordingDriver driver(DriverHost{});
  SETTINGS settings;
  driver.Open("COM3", settings);
  EXPECT_EQ(driver.CheckCanStart(""), 0);
  driver.startGatedWorker();
  EXPECT_EQ(driver.CheckCanStart("D:\\a.tesk"), 0);
  driver.gate.set();
  driver.CancelTransfer();
  EXPECT_EQ(driver.CheckCanStart("D:\\a.tesk"), 1);
  // The prompt is a local object, so it is unregistered before it goes out of scope. Its ids show
  // the empty path refused first, then the running worker.
  platform::prompt::setPort(nullptr);
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{315, 303}));
  EXPECT_EQ(driver.GetPortLabel(), "COM0");
  driver.setInstrumentName("Model 7");
  EXPECT_EQ(driver.GetPortLabel(), "COM0: Model 7");
}

// Answers the name question from a field and keeps the proposal. An answer left empty stands for a
// cancelled dialog.
class NameAsker : public AskerPort {
 public:
  std::optional<std::string> enterName(const std::string&, const std::string&, const std::string& proposal,
                                       const std::vector<std::string>&) override {
    proposed = proposal;
    return answer;
  }
  std::optional<int> overwriteAppend(const std::string&) override { return std::nullopt; }
  std::string proposed;
  std::optional<std::string> answer;
};

TEST(OstraJobs, AskNameProposesAtMostSixteenCharacters) {
  NameAsker asker;
  RecordingDriver driver(DriverHost{nullptr, &asker, nullptr});
  std::string name = "ABCDEFGHIJKLMNOPQRST";
  EXPECT_EQ(driver.AskName(366, 365, &name, nullptr), 0);
  EXPECT_EQ(asker.proposed, "ABCDEFGHIJKLMNOP");
  // The cut to 16 characters concerns the proposal alone: after a cancel the caller's 20 letters
  // are untouched.
  EXPECT_EQ(name, "ABCDEFGHIJKLMNOPQRST");
  asker.answer = "NEW";
  EXPECT_EQ(driver.AskName(366, 365, &name, nullptr), 1);
  EXPECT_EQ(name, "NEW");
}

}  // namespace
}  // namespace drivers
