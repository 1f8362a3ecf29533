// Faults in the middle of a COstraAnew receive, and a cancel: a box naming the port, no
// ERASE of a move, the existing PC file byte for byte as it was, nothing imported.

#include "data-exchange/drivers/OstraAnew.h"

#include "AsciiDriverHarness.h"

#include "platform/process/Clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace drivers {
namespace {

using nlohmann::json;
using testing::newerScenario;
using simulator::testing::SimulatedInstrument;

struct FaultCase {
  const char* name;
  const char* command;  // the receive the fault hits
  json fault;           // none: the user cancels
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class OstraAnewFaultTest : public testing::AsciiDriverTest, public ::testing::WithParamInterface<FaultCase> {};
class OstraAnewEchoTest : public testing::AsciiDriverTest {};

TEST_P(OstraAnewFaultTest, LeavesTheTargetAsItWasAndErasesNothing) {
  const FaultCase& c = GetParam();
  const bool codeList = std::string(c.command).rfind("CODE/", 0) == 0;
  json s = newerScenario();
  // Long enough that a cancel comes while the lines still flow.
  for (int i = 0; i < 400; ++i) s["jobs"][2]["measurements"].push_back("21.324+00000000000" + std::to_string(10000 + i));
  for (int i = 0; i < 400; ++i) s["codeLists"][0]["lines"].push_back("CL-" + std::to_string(i));
  if (!c.fault.is_null()) {
    json fault = c.fault;
    fault["command"] = c.command;
    s["faults"] = json::array({fault});
  }
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));

  const std::string old = codeList ? "OLD DATABASE BYTES" : "OLD LINE 1\r\nOLD LINE 2\r\n";
  const std::string name = codeList ? "roads.crf" : "job2.tesk";
  pc.write(name, old);
  dialogs.fileNames = {name};
  prompt.queue(platform::prompt::Answer::Yes);  // replace the code list
  asker.overwrite = 32772;                      // overwrite the job file
  const int started =
      codeList ? driver.Transfer("COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443, "D:\\", 0x70, kNoItem, 1)
               : driver.Transfer("COM7: Model 7\\Jobs\\Job 2: JOB2\\Measurement Data: 402 Block", 0x20403, "D:\\", 0x70,
                                 kNoItem, 1);
  ASSERT_EQ(started, 1);
  if (c.fault.is_null() || c.fault.value("kind", "") == "silence") {
    // The newer set waits for the instrument without a time-out: the user ends it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(driver.workerRunning());
    driver.CancelTransfer();
  } else {
    ASSERT_TRUE(finish(driver));
  }
  EXPECT_NE(driver.lastFlowEnd(), FlowEnd::Complete);
  EXPECT_FALSE(driver.workerRunning());
  EXPECT_FALSE(driver.portOpen());
  EXPECT_TRUE(boxNames("COM7")) << "no box names the port";
  EXPECT_EQ(boxCount(), 1u) << "one box for one fault";
  if (c.fault.is_null() && !prompt.shown().empty()) {
    const platform::prompt::Message box = prompt.shown().back();
    EXPECT_EQ(box.icon, platform::prompt::Icon::Information) << "the user's own Cancel is no error";
    EXPECT_EQ(box.text.find("Communication Error"), std::string::npos) << box.text;
    EXPECT_EQ(box.caption, "Receiving...");
  }
  EXPECT_EQ(pc.read(name), old) << "the existing file is byte for byte as it was";
  EXPECT_TRUE(converter.imports.empty()) << "nothing imported";
  instrument.stop();
  const std::string t = instrument.transcript();
  EXPECT_EQ(t.find("ERASE"), std::string::npos) << t.substr(t.size() > 400 ? t.size() - 400 : 0);
}

// The real clock with every tick newer than the one before, except in one order of reads a
// busy machine can give: the test's thread, reading the tick, lets another thread read a
// newer one (and store it as its last reply's) before its own older reading returns.
class ReplyBetweenReadsClock : public platform::process::RealClock {
 public:
  std::uint64_t tickMs() override {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t now = std::max(RealClock::tickMs(), last_ + 1);
    last_ = now;
    if (std::this_thread::get_id() != waiter_) {
      ++otherReads_;
      read_.notify_all();
      return now;
    }
    const int before = otherReads_;
    if (read_.wait_for(lock, std::chrono::milliseconds(200), [&] { return otherReads_ != before; })) {
      lock.unlock();
      // Time for the other thread to store what it read.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return now;
  }

 private:
  std::mutex mutex_;
  std::condition_variable read_;
  const std::thread::id waiter_ = std::this_thread::get_id();
  std::uint64_t last_ = 0;
  int otherReads_ = 0;
};

class OstraAnewListingTest : public testing::AsciiDriverTest {};

// A reply that lands while the window's thread checks how long the instrument has been
// silent is a reply, not a listing overdue: the opening's listing identifies the instrument
// without a box.
TEST_F(OstraAnewListingTest, AReplyLandingWhileTheSilenceIsCheckedDoesNotEndTheListing) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  ReplyBetweenReadsClock clock;
  platform::process::setClock(&clock);
  COstraAnew driver(host, &dialogs);
  const ::testing::AssertionResult opened = ready(driver);
  platform::process::setClock(nullptr);
  EXPECT_TRUE(opened);
  EXPECT_EQ(boxCount(), 0u);
}

// A port that gives every command back (a loop-back plug, an echoing adapter): one failed
// opening, one box.
TEST_F(OstraAnewEchoTest, AnEchoingPortGivesOneBoxForOneFailedOpening) {
  json s = newerScenario();
  s["faults"] = json::array({{{"command", "a"}, {"kind", "echo"}, {"times", 5}},
                             {{"command", "GET/I/WI12"}, {"kind", "echo"}, {"times", 5}},
                             {{"command", "c"}, {"kind", "echo"}, {"times", 5}}});
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  EXPECT_FALSE(open(driver));
  EXPECT_EQ(boxCount(), 1u) << (prompt.shown().empty() ? std::string() : prompt.shown().back().text);
  EXPECT_TRUE(boxNames("echo"));
}

// The same port echoing at its opening and at a later Update, after the tree was built:
// one failed operation, one box, and the initiating-communication dialog gone before it, so
// the user never meets the two at once.
TEST_F(OstraAnewEchoTest, AnEchoingPortShowsItsBoxAloneAtTheOpeningAndAtALaterUpdate) {
  // The box the user meets, with whether the initiating-communication dialog was up then.
  struct BoxWatch : platform::prompt::PromptPort {
    explicit BoxWatch(OstraEWindows& windows) : windows(windows) {}
    platform::prompt::Reply ask(const platform::prompt::Message& message) override {
      boxes.push_back(message.text + (windows.initVisible() ? " [under the initiating dialog]" : ""));
      return {};
    }
    OstraEWindows& windows;
    std::vector<std::string> boxes;
  };
  const json wakingEchoes = json::array({{{"command", "a"}, {"kind", "echo"}, {"skip", 1}, {"times", 9}},
                                         {{"command", "GET/I/WI12"}, {"kind", "echo"}, {"skip", 1}, {"times", 9}},
                                         {{"command", "c"}, {"kind", "echo"}, {"skip", 2}, {"times", 9}}});
  for (const bool atUpdate : {false, true}) {
    json s = newerScenario();
    s["faults"] = atUpdate ? wakingEchoes : json::array({{{"command", "a"}, {"kind", "echo"}, {"times", 9}}});
    SimulatedInstrument instrument(s, "COM7");
    ASSERT_TRUE(instrument.started());
    OstraEWindows windows;
    BoxWatch watch(windows);
    COstraAnew driver(host, &dialogs, &windows);
    {
      platform::prompt::ScopedPort user(&watch);
      if (atUpdate) {
        ASSERT_TRUE(ready(driver));
        ASSERT_TRUE(watch.boxes.empty());
        EXPECT_EQ(driver.RefreshTree(0, 1), 0);
      } else {
        EXPECT_FALSE(open(driver));
      }
    }
    ASSERT_EQ(watch.boxes.size(), 1u) << (atUpdate ? "at a later Update" : "at the opening");
    EXPECT_NE(watch.boxes.front().find("echo"), std::string::npos) << watch.boxes.front();
    EXPECT_EQ(watch.boxes.front().find("[under the initiating dialog]"), std::string::npos)
        << (atUpdate ? "at a later Update: " : "at the opening: ") << watch.boxes.front();
    EXPECT_FALSE(windows.initVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OstraAnewFaultTest,
    ::testing::Values(
        FaultCase{"error_line", "JOB/RCV/OBSERV/2", {{"line", 2}, {"kind", "reply"}, {"reply", "@E127"}}},
        FaultCase{"silence", "JOB/RCV/OBSERV/2", {{"line", 2}, {"kind", "silence"}}},
        FaultCase{"garbled", "JOB/RCV/OBSERV/2", {{"line", 3}, {"kind", "garble"}}},
        FaultCase{"dropped", "JOB/RCV/OBSERV/2", {{"line", 2}, {"kind", "drop"}}},
        FaultCase{"peer_gone", "JOB/RCV/OBSERV/2", {{"line", 2}, {"kind", "hangup"}}},
        FaultCase{"cancel", "JOB/RCV/OBSERV/2", nullptr},
        FaultCase{"code_list_error_line", "CODE/RCV/1", {{"line", 2}, {"kind", "reply"}, {"reply", "@E127"}}},
        FaultCase{"code_list_dropped", "CODE/RCV/1", {{"line", 3}, {"kind", "drop"}}},
        FaultCase{"code_list_peer_gone", "CODE/RCV/1", {{"line", 2}, {"kind", "hangup"}}},
        FaultCase{"code_list_cancel", "CODE/RCV/1", nullptr}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drivers
