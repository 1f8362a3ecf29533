// A test driver of the ASCII command link against tools/instrument-simulator: flows both
// ways byte-exact, every injected fault ends failed with a box naming the port and without
// the finish command, and the communication log gets the link's lines.

#include "data-exchange/drivers/CommLog.h"
#include "data-exchange/drivers/OstraA.h"

#include "AsciiDriverHarness.h"

#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace drivers {
namespace {

using nlohmann::json;
using simulator::testing::SimulatedInstrument;
using testing::RecordingProgress;

// The smallest driver that can run a flow: it supplies the steps COstraA leaves to its drivers and
// sets the protected fields that describe a transfer. A test calls Open, then receive or send, and
// then lets the fixture's finish() handle the end of the worker.
class FlowDriver : public COstraA {
 public:
  using COstraA::COstraA;
  int PrepareInstrument(int) override { return OpenPort(); }
  // The start command itself is sent as the query, so an instrument that answers it with an error
  // makes this step return 0.
  int SelectFormat() override { return Query(m_startCommand, 1000, false).ok() ? 1 : 0; }
  int IsUntimed() override { return 0; }
  // Counts the calls instead of reading a tree, so that a test can tell a completed flow (1) from
  // a cancelled one (0).
  int RefreshTree(int, int) override {
    ++refreshes;
    return 1;
  }
  // Returns 1 when the flow has started, not when it is done. The file is opened first, so a
  // target that cannot be opened returns 0 before a command is set. finish is the command sent to
  // the instrument after a complete receive, such as the erase of a move; empty means none.
  int receive(const std::string& path, const std::string& command, const std::string& finish) {
    if (!OpenReceiveFile(path)) return 0;
    m_sourceText = "COM7\\Jobs";
    m_targetText = path;
    m_blockStart = 1;
    m_startCommand = command;
    m_finishText = finish;
    m_kindTextId = 368;
    return StartReceive();
  }
  // Here finish is not a command but the path of a PC file to delete once the send is complete;
  // the test of the temporary file passes the path it has just sent.
  int send(const std::string& path, const std::string& command, const std::string& finish) {
    if (!OpenSendFile(path)) return 0;
    m_startCommand = command;
    m_finishText = finish;
    m_kindTextId = 368;
    return StartSend();
  }
  int refreshes = 0;
};

// One job with two fixpoints and three measurements: a COORDS receive yields two data lines and an
// OBSERV receive three, which the message counts and the fault test rely on.
json scenario() {
  return json::parse(R"({
    "endMark": "CRLF", "typeText": "182/Model 7", "formatSlot": 3,
    "jobs": [{"number": 1, "name": "JOB1",
              "fixpoints": ["11+0000000000000001 81..00+0000000000001000", "11+0000000000000002 81..00+0000000000002000"],
              "measurements": ["21.324+0000000000000001", "22.324+0000000009000000", "31..00+0000000000001234"]}]
  })");
}

// Sets up what a flow needs around the driver: drive D: on a temporary folder, a prompt that
// records boxes, the queue the worker posts to, and the communication log. The driver is a local
// of each test, so it is destroyed before the queue and prompt it uses.
class DriverFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { commLog().start(true, logDir.path()); }
  void TearDown() override { commLog().stop(); }

  // Opens a driver on the simulator; a failure carries the boxes that say why.
  ::testing::AssertionResult open(FlowDriver& driver) {
    SETTINGS settings;
    settings.baudRate = "38400";
    if (driver.Open("COM7", settings) == 1) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << "COM7 did not open:";
    for (const auto& m : prompt.shown()) failure << "\n  " << m.text;
    return failure;
  }
  // Waits (at most a minute) for the worker's end message and runs the end on this thread.
  bool finish(FlowDriver& driver) {
    // Every message up to and including the end message is recorded, by id in messages and whole
    // in received. The worker's end is handled here, on the test's thread, so checks of the final
    // state belong after finish(). On a time-out HandleWorkerEnd is not called.
    for (int i = 0; i < 6000; ++i) {
      for (const DriverMessage& m : queue.drain()) {
        messages.push_back(m.id);
        received.push_back(m);
        if (m.id == WM_TRANSFER_ACTIVATE || m.id == WM_SEND_ACTIVATE) {
          driver.HandleWorkerEnd();
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string log() {
    // The log is closed before it is read, so call this after the last step whose lines matter;
    // later steps are not logged.
    commLog().stop();
    return logDir.read("VexaLogFile.txt");
  }

  testsupport::ScopedRegistry registry;
  testsupport::TempDir pc;
  testsupport::TempDir logDir;
  // Needs pc to be declared before it, since members are initialised in order of declaration and
  // this one takes its path.
  platform::fs::ScopedDrive drive{'D', pc.path()};
  platform::prompt::ScriptedPrompt prompt;
  MessageQueue queue;
  std::vector<unsigned> messages;
  std::vector<DriverMessage> received;
};

TEST_F(DriverFlowTest, ReceivesAJobPartByteExactAndErasesItForAMove) {
  SimulatedInstrument instrument(scenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  FlowDriver driver(DriverHost{&queue, nullptr, nullptr});
  ASSERT_TRUE(open(driver));
  EXPECT_EQ(driver.formatSlot(), 3);
  // The receive does not create a missing folder: it returns 0, and the same call succeeds once
  // the folder is there.
  ASSERT_EQ(driver.receive("D:\\作业\\job1.tesk", "JOB/RCV/COORDS/1", "JOB/ERASE/COORDS/1"), 0)
      << "no such folder yet";
  ::mkdir((pc.path() + "/作业").c_str(), 0700);
  // Drops whatever the refused attempt showed, so the later check for no boxes speaks of the
  // second receive alone.
  prompt.clear();
  ASSERT_EQ(driver.receive("D:\\作业\\job1.tesk", "JOB/RCV/COORDS/1", "JOB/ERASE/COORDS/1"), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(driver.lastFlowEnd(), FlowEnd::Complete);
  EXPECT_EQ(pc.read("作业/job1.tesk"),
            "11+0000000000000001 81..00+0000000000001000\r\n11+0000000000000002 81..00+0000000000002000\r\n");
  EXPECT_EQ(driver.refreshes, 1);
  EXPECT_FALSE(driver.portOpen());
  EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_TRANSFER_RECEIVED), 2);
  EXPECT_TRUE(prompt.shown().empty());
  // The instrument is stopped before its transcript and state are read, so that neither changes
  // during the checks.
  instrument.stop();
  EXPECT_NE(instrument.transcript().find("PC: JOB/ERASE/COORDS/1\n"), std::string::npos);
  EXPECT_TRUE(instrument.state()["jobs"][0]["fixpoints"].empty());

  const std::string lines = log();
  for (const char* expected : {"TS: [CONF/182] T: ", "TR: [182/Model 7] T: ", "TS: [JOB/RCV/COORDS/1] T: ",
                               "RR: [11+0000000000000001 81..00+0000000000001000] T: ", "TS: [?] T: ",
                               "RR: [\x1A] T: ", "TS: [JOB/ERASE/COORDS/1] T: "})
    EXPECT_NE(lines.find(expected), std::string::npos) << expected;
  EXPECT_EQ(lines.find("\r\r"), std::string::npos);
}

TEST_F(DriverFlowTest, ProgressShowsTheFlowAndClosesWhenItCompletes) {
  SimulatedInstrument instrument(scenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  RecordingProgress progress;
  FlowDriver driver(DriverHost{&queue, nullptr, &progress});
  ASSERT_TRUE(open(driver));
  ASSERT_EQ(driver.receive("D:\\job1.tesk", "JOB/RCV/COORDS/1", ""), 1);
  ASSERT_TRUE(finish(driver));
  // "Fixpoints" is the text of m_kindTextId 368, and the two places are the m_sourceText and
  // m_targetText that receive() set.
  EXPECT_EQ(progress.events, (std::vector<std::string>{"show Receiving... | Fixpoints | COM7\\Jobs | D:\\job1.tesk | 1",
                                                       "update 1", "hide", "close"}));
  EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_TRANSFER_RECEIVED), 2);
}

TEST_F(DriverFlowTest, SendsAFileByteExactAndDeletesItsTemporaryFile) {
  SimulatedInstrument instrument(scenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  pc.write("up.tesk", "11+0000000000000009 81..00+0000000000000009\r\n11+0000000000000010 81..00+0000000000000010\r\n");
  FlowDriver driver(DriverHost{&queue, nullptr, nullptr});
  ASSERT_TRUE(open(driver));
  ASSERT_EQ(driver.send("D:\\up.tesk", "JOB/SND/COORD/5", "D:\\up.tesk"), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(driver.lastFlowEnd(), FlowEnd::Complete);
  EXPECT_FALSE(std::ifstream(pc.file("up.tesk")).good());
  instrument.stop();
  const json state = instrument.state();
  // The scenario's JOB1 stays at index 0, and the sent file arrives as a new job at index 1.
  ASSERT_EQ(state["jobs"].size(), 2u);
  EXPECT_EQ(state["jobs"][1]["fixpoints"], json::array({"11+0000000000000009 81..00+0000000000000009",
                                                        "11+0000000000000010 81..00+0000000000000010"}));
  EXPECT_NE(instrument.transcript().find("PC: \\x1A\n"), std::string::npos);
}

TEST_F(DriverFlowTest, ACancelledSendEndsWithOneAbort) {
  SimulatedInstrument instrument(scenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  std::string big;
  // 300 lines make the send long enough for the cancel to come while data is still flowing.
  for (int i = 0; i < 300; ++i) big += "11+" + std::to_string(100000 + i) + " 81..00+0000000000000001\r\n";
  pc.write("big.tesk", big);
  FlowDriver driver(DriverHost{&queue, nullptr, nullptr});
  ASSERT_TRUE(open(driver));
  ASSERT_EQ(driver.send("D:\\big.tesk", "JOB/SND/COORD/6", ""), 1);
  // finish() is not called: CancelTransfer returns with the worker ended and the result set, so
  // the checks can follow at once.
  driver.CancelTransfer();
  EXPECT_EQ(driver.lastFlowEnd(), FlowEnd::Cancelled);
  EXPECT_EQ(driver.lastAborted(), 1);
  EXPECT_EQ(driver.refreshes, 0);
  EXPECT_FALSE(driver.workerRunning());
  instrument.stop();
  const std::string t = instrument.transcript();
  std::size_t aborts = 0;
  // Counts each abort in the transcript by searching on from just behind the last hit; a second
  // "c" would make it 2.
  for (std::size_t p = t.find("PC: c\n"); p != std::string::npos; p = t.find("PC: c\n", p + 1)) ++aborts;
  EXPECT_EQ(aborts, 1u);
  // The end of data must not follow an abort, as it would mark the part already sent as a whole
  // file.
  EXPECT_EQ(t.find("PC: \\x1A\n"), std::string::npos);
}

TEST_F(DriverFlowTest, AnEmptyFileSendsOnlyTheEndOfData) {
  SimulatedInstrument instrument(scenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  pc.write("empty.tesk", "");
  FlowDriver driver(DriverHost{&queue, nullptr, nullptr});
  ASSERT_TRUE(open(driver));
  ASSERT_EQ(driver.send("D:\\empty.tesk", "JOB/SND/COORD/8", ""), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(driver.lastFlowEnd(), FlowEnd::Complete);
  instrument.stop();
  // The instrument asks with "?" after the command, gets the end of data at once and asks again; a
  // data line in between would break this match.
  EXPECT_NE(instrument.transcript().find("PC: JOB/SND/COORD/8\nIN: ?\nPC: \\x1A\nIN: ?\n"), std::string::npos)
      << instrument.transcript();
}

TEST_F(DriverFlowTest, ABaudTheLinkDoesNotKnowOpensNoPort) {
  SimulatedInstrument instrument(scenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  // The text must match exactly: "9600 " with its trailing space is refused like the rates that
  // are not known.
  for (const char* baud : {"", "1200", "9600 ", "115200"}) {
    FlowDriver driver(DriverHost{&queue, nullptr, nullptr});
    SETTINGS settings;
    settings.baudRate = baud;
    EXPECT_EQ(driver.Open("COM7", settings), 0) << "'" << baud << "'";
    EXPECT_FALSE(driver.portOpen());
  }
  SETTINGS lineFeed;
  lineFeed.endMark = "LF";
  FlowDriver driver(DriverHost{&queue, nullptr, nullptr});
  EXPECT_EQ(driver.Open("COM7", lineFeed), 0);
  EXPECT_TRUE(prompt.shown().empty());
  instrument.stop();
  EXPECT_EQ(instrument.transcript(), "") << "nothing reached the instrument";
}

// startFails is true where the fault hits the answer to the command itself, so receive() returns
// 0. Faults with a line number strike among the data, after receive() has returned 1.
struct FaultCase {
  const char* name;
  json fault;
  bool startFails;
};

// googletest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class DriverFaultTest : public DriverFlowTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DriverFaultTest, EndsFailedNamingThePortWithoutTheFinishCommand) {
  json s = scenario();
  s["faults"] = json::array({GetParam().fault});
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  FlowDriver driver(DriverHost{&queue, nullptr, nullptr});
  ASSERT_TRUE(open(driver));
  const int started = driver.receive("D:\\meas.tesk", "JOB/RCV/OBSERV/1", "JOB/ERASE/OBSERV/1");
  if (GetParam().startFails) {
    EXPECT_EQ(started, 0);
  } else {
    ASSERT_EQ(started, 1);
    ASSERT_TRUE(finish(driver));
  }
  // Both ways of failing must leave the same result: a failed flow, a closed port and no file.
  EXPECT_EQ(driver.lastFlowEnd(), FlowEnd::Failed);
  EXPECT_FALSE(driver.portOpen());
  bool named = false;
  for (const auto& m : prompt.shown()) named = named || m.text.find("COM7") != std::string::npos;
  // A stall is told once, by the main window's time-out box, which names port and command.
  int timeouts = 0;
  for (const DriverMessage& m : received)
    if (m.id == WM_TRANSFER_TIMEOUT) {
      ++timeouts;
      EXPECT_NE(m.item.source.find("COM7"), std::string::npos) << m.item.source;
      EXPECT_NE(m.item.source.find("JOB/RCV/OBSERV/1"), std::string::npos) << m.item.source;
      named = true;
    }
  EXPECT_TRUE(named) << "no box names the port";
  // A stall already has its own message, so a box from the driver as well would tell the user
  // twice.
  if (timeouts > 0) EXPECT_TRUE(prompt.shown().empty()) << "one box for a stall: " << prompt.shown().front().text;
  EXPECT_FALSE(std::ifstream(pc.file("meas.tesk")).good()) << "a failed receive stores nothing";
  instrument.stop();
  EXPECT_EQ(instrument.transcript().find("PC: JOB/ERASE"), std::string::npos);
  // All three measurements are still on the instrument: an erase after a failed receive would lose
  // data the PC never stored.
  EXPECT_EQ(instrument.state()["jobs"][0]["measurements"].size(), 3u);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, DriverFaultTest,
    ::testing::Values(
        FaultCase{"error_line", {{"command", "JOB/RCV/OBSERV/1"}, {"line", 2}, {"kind", "reply"}, {"reply", "@E127"}},
                  false},
        FaultCase{"warning_line", {{"command", "JOB/RCV/OBSERV/1"}, {"line", 1}, {"kind", "reply"}, {"reply", "@W100"}},
                  false},
        FaultCase{"silence", {{"command", "JOB/RCV/OBSERV/1"}, {"line", 2}, {"kind", "silence"}}, false},
        FaultCase{"garbled", {{"command", "JOB/RCV/OBSERV/1"}, {"line", 3}, {"kind", "garble"}}, false},
        FaultCase{"dropped", {{"command", "JOB/RCV/OBSERV/1"}, {"line", 2}, {"kind", "drop"}}, false},
        FaultCase{"hang_up", {{"command", "JOB/RCV/OBSERV/1"}, {"line", 2}, {"kind", "hangup"}}, false},
        FaultCase{"echo", {{"command", "JOB/RCV/OBSERV/1"}, {"kind", "echo"}}, true},
        FaultCase{"error_reply", {{"command", "JOB/RCV/OBSERV/1"}, {"kind", "reply"}, {"reply", "@E155"}}, true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drivers
