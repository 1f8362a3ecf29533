// Connecting to the simulator's upload personality on a pseudo-terminal registered as COM3.

#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadUiPort.h"

#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "maker/loadix107/Loadix107.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/serial/LineSettings.h"
#include "platform/serial/Port.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace upload {
namespace {

// The test clock, noting every wait of a second or more that someone asked for.
class RecordingClock : public platform::process::ManualClock {
 public:
  // The one-second threshold keeps short waits out of the list, so tests can compare the long ones
  // exactly. The call is still passed on to the base clock, because the restart tests also measure
  // elapsed ticks.
  void sleepMs(std::uint32_t ms) override {
    if (ms >= 1000) longSleeps.push_back(ms);
    ManualClock::sleepMs(ms);
  }
  std::vector<std::uint32_t> longSleeps;
};

// Opens the protected version to the recovery tests, which plant a value and check that Connect
// leaves it alone.
class EngineWithVersion : public CUploadEngine {
 public:
  using CUploadEngine::CUploadEngine;
  void setSystemVersion(std::int16_t version) { systemVersion_ = version; }
};

class UploadEngineConnect : public ::testing::Test {
 protected:
  // The simulated instrument has to exist first, since the registry entry that makes it COM3 is
  // named after its terminal path. It starts as version 2.20.7 with baud code 0, the values the
  // tests below build on.
  void SetUp() override {
    peer = std::make_unique<simulator::testing::InstrumentPeer>(
        nlohmann::json{{"version", {2, 20, 7}}, {"baudCode", 0}}, nlohmann::json{{"name", "OstraF"}});
    platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                    peer->slavePath(), "COM3");
  }
  // The library's connection is not tied to an engine object, so it is ended here for tests that
  // stop at a failed assertion or never call Disconnect. Otherwise an open port could carry over
  // into the next test.
  void TearDown() override { loadix107::COM_End(); }
  // The library is ended when a call needing it says so.
  static bool libraryEnded() { return loadix107::COM_SetTimeOut(5) == loadix107::RC_PORT_NOT_OPEN; }

  testsupport::ScopedRegistry registry;
  platform::prompt::ScriptedPrompt prompt;
  // Created in SetUp rather than with the fixture, and declared last so that it is destroyed
  // before the registry that names its port.
  std::unique_ptr<simulator::testing::InstrumentPeer> peer;
};

// Version 2.20.7 is reported as 220, that is 2 * 100 + 20, with the third part dropped. Port 3
// becomes index 2 because the index counts from zero.
TEST_F(UploadEngineConnect, FamilyOneReadsTheVersionAndSwitchesTheRate) {
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 19200, 1, "");
  engine.setDocumentTimeOut(3);
  ASSERT_EQ(engine.Connect(), 0);
  EXPECT_EQ(engine.systemVersion(), 220);
  EXPECT_EQ(engine.portIndex(), 2);
  EXPECT_EQ(engine.documentTimeOut(), 15);
  EXPECT_EQ(engine.instrumentName(), "OstraF");
  EXPECT_EQ(peer->count("COM_SetBaudRate"), 1);
  EXPECT_EQ(peer->state()["baudCode"], 1);
  EXPECT_TRUE(prompt.shown().empty());
  // Disconnect answers 7 here, so its result must not be tested for 0 the way Connect's is.
  EXPECT_EQ(engine.Disconnect(), 7);
  EXPECT_TRUE(libraryEnded());
}

// Rates outside the four known ones, here 2400 and 12345, end up with code 2, the same as 9600.
// The code is read before Disconnect, while the connection is still up.
TEST_F(UploadEngineConnect, DocumentRatesMapToBaudCodesAndOthersOpenAt9600) {
  for (const auto& [rate, code] : std::vector<std::pair<int, int>>{
           {38400, 0}, {19200, 1}, {9600, 2}, {4800, 3}, {2400, 2}, {12345, 2}}) {
    CUploadEngine engine(0, false);
    engine.SetUploadParameters(3, rate, 0, "");
    ASSERT_EQ(engine.Connect(), 0) << rate;
    EXPECT_EQ(peer->state()["baudCode"], code) << rate;
    engine.Disconnect();
  }
}

// The requested 19200 is ignored for these families: the instrument is neither asked for its rate
// nor told a new one. The counts run over both passes, so zero covers both families.
TEST_F(UploadEngineConnect, FamiliesTwoAndFiveKeepTheOpeningRate) {
  for (int family : {2, 5}) {
    CUploadEngine engine(family, false);
    engine.SetUploadParameters(3, 19200, family, "");
    ASSERT_EQ(engine.Connect(), 0) << family;
    engine.Disconnect();
  }
  EXPECT_EQ(peer->count("COM_SetBaudRate"), 0);
  EXPECT_EQ(peer->count("COM_GetBaudRate"), 0);
  EXPECT_EQ(peer->state()["baudCode"], 0);
}

// A child process holds the port while this one tries to connect. One pipe tells the parent
// whether the child opened it, the other tells the child when to let go.
TEST_F(UploadEngineConnect, APortAnotherProcessHoldsShowsPortUnavailableAndEndsTheLibrary) {
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  // The child reports 1 or 0, then blocks on the release pipe so the port stays held. It leaves
  // through _exit, so it never runs the rest of the test or the parent's cleanup.
  if (holder == 0) {
    platform::serial::Port port;
    char held = port.open("COM3", platform::serial::LineSettings{}) ? 1 : 0;
    (void)!::write(ready[1], &held, 1);
    (void)!::read(release[0], &held, 1);
    ::_exit(0);
  }
  char held = 0;
  // Blocks until the child has tried the port, so Connect cannot run before the port is taken.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 9600, 1, "");
  // Connect is tried only if the child really holds the port. The result is kept and checked
  // later, so that the child is released and reaped before an assertion can end the test.
  const int connected = held == 1 ? engine.Connect() : -1;
  (void)!::write(release[1], "x", 1);
  int status = 0;
  ::waitpid(holder, &status, 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  ASSERT_EQ(held, 1) << "the other process could not open the port";
  // Connect gives the general failure 8, while lastReturnCode keeps the library's own code for the
  // cause.
  EXPECT_EQ(connected, 8);
  EXPECT_EQ(engine.lastReturnCode, 3103);
  const auto shown = prompt.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "COM_OpenConnection");
  // The Chinese text says that the port is unavailable and asks the user to check the port
  // settings and close all software using the port.
  EXPECT_EQ(shown[0].text, "Return Code: 端口不可用\n\n检查端口设置及关闭所有与端口有关的软件");
  EXPECT_TRUE(libraryEnded());
}

TEST_F(UploadEngineConnect, ASilentInstrumentIsNotFoundAndThePortIsFreedAgain) {
  RecordingClock clock;
  // Declared after the clock it installs, so it is removed before that clock is destroyed.
  platform::process::ScopedClock useClock(clock);
  peer->silent();
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 9600, 1, "");
  EXPECT_EQ(engine.Connect(), 8);
  EXPECT_EQ(engine.lastReturnCode, 3105);
  EXPECT_TRUE(libraryEnded());
  // Opening the port directly proves that the failed Connect gave it back.
  platform::serial::Port after;
  EXPECT_TRUE(after.open("COM3", platform::serial::LineSettings{}));
}

// The reader is asked for port 3, not index 2. Its answer "OstraE" is only kept as the configured
// instrument; the name still comes from the instrument, and the mismatch raises no message.
TEST_F(UploadEngineConnect, ThePortsConfiguredClassIsReadButDecidesNothing) {
  unsigned askedPort = 0;
  CUploadEngine::setPortInstrumentReader([&askedPort](unsigned& port, std::string& instrument) {
    askedPort = port;
    instrument = "OstraE";
  });
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 19200, 1, "");
  const int connected = engine.Connect();
  // The reader is shared by all engines and refers to a local variable, so it is removed before
  // any assertion can leave the test. The second engine then shows the result without a reader: an
  // empty name.
  CUploadEngine::setPortInstrumentReader(nullptr);
  ASSERT_EQ(connected, 0);
  EXPECT_EQ(askedPort, 3u);
  EXPECT_EQ(engine.instrumentName(), "OstraF");
  EXPECT_EQ(engine.configuredInstrument(), "OstraE");
  EXPECT_TRUE(prompt.shown().empty());
  engine.Disconnect();
  CUploadEngine unconfigured(1, false);
  unconfigured.SetUploadParameters(3, 19200, 1, "");
  ASSERT_EQ(unconfigured.Connect(), 0);
  EXPECT_EQ(unconfigured.configuredInstrument(), "");
  unconfigured.Disconnect();
}

// Connect succeeds although nothing answers, and the planted 129 stays because no version can be
// read.
TEST_F(UploadEngineConnect, RecoveryModeConnectsWithoutAnInstrumentAndKeepsTheVersion) {
  RecordingClock clock;
  platform::process::ScopedClock useClock(clock);
  peer->silent();
  EngineWithVersion engine(1, true);
  engine.SetUploadParameters(3, 9600, 1, "");
  engine.setSystemVersion(129);
  EXPECT_EQ(engine.Connect(), 0);
  EXPECT_EQ(engine.systemVersion(), 129);
  EXPECT_TRUE(prompt.shown().empty());
}

// Here the instrument would answer with 220, so the unchanged 129 and the zero count show that
// recovery mode skips the version query altogether.
TEST_F(UploadEngineConnect, RecoveryModeDoesNotReadTheVersionOfAnAnsweringInstrument) {
  EngineWithVersion engine(1, true);
  engine.SetUploadParameters(3, 9600, 1, "");
  engine.setSystemVersion(129);
  EXPECT_EQ(engine.Connect(), 0);
  EXPECT_EQ(engine.systemVersion(), 129);
  EXPECT_EQ(peer->count("CSV_GetSWVersion"), 0);
  engine.Disconnect();
}

// One 5000 ms wait is enough when the instrument answers. Elapsed time is checked as a minimum
// because waits under a second are not listed but may still add ticks.
TEST_F(UploadEngineConnect, WaitForRestartWaitsFiveSecondsForAnAnsweringInstrument) {
  RecordingClock clock;
  platform::process::ScopedClock useClock(clock);
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 9600, 1, "");
  const std::uint64_t start = clock.tickMs();
  EXPECT_EQ(engine.WaitForRestart(), 0);
  EXPECT_EQ(clock.longSleeps, std::vector<std::uint32_t>{5000});
  EXPECT_GE(clock.tickMs() - start, 5000u);
  EXPECT_TRUE(libraryEnded());
}

// Silence adds a second wait: 5000 + 12000 = 17000 ms. The result is the library code 3105 itself,
// not the 8 that Connect returns for a silent instrument.
TEST_F(UploadEngineConnect, WaitForRestartWaitsSeventeenSecondsForASilentOne) {
  RecordingClock clock;
  platform::process::ScopedClock useClock(clock);
  peer->silent();
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 9600, 1, "");
  const std::uint64_t start = clock.tickMs();
  EXPECT_EQ(engine.WaitForRestart(), 3105);
  EXPECT_EQ(clock.longSleeps, (std::vector<std::uint32_t>{5000, 12000}));
  EXPECT_GE(clock.tickMs() - start, 17000u);
  EXPECT_TRUE(libraryEnded());
}

}  // namespace
}  // namespace upload

namespace upload {
namespace {

// Records the wait cursor's turns.
class CursorPort : public IUploadUiPort {
 public:
  // Registers itself for its whole lifetime and clears the registration when destroyed, so no
  // pointer to a dead object remains. Only one can be active at a time.
  CursorPort() { setUploadUiPort(this); }
  ~CursorPort() override { setUploadUiPort(nullptr); }
  bool runDeleteLanguageDialog() override { return false; }
  bool runDeleteCharacterSetDialog() override { return false; }
  void showDeletingNotice(bool) override {}
  void waitCursor(bool on) override { turns += on ? '+' : '-'; }
  std::string turns;
};

// Both outcomes must give exactly one "+" followed by one "-", so a failed connection cannot leave
// the wait cursor on.
TEST_F(UploadEngineConnect, TheWaitCursorShowsWhileConnectingWhetherItWorksOrNot) {
  CursorPort cursor;
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 19200, 1, "");
  ASSERT_EQ(engine.Connect(), 0);
  EXPECT_EQ(cursor.turns, "+-");
  engine.Disconnect();
  // Cleared so that the second attempt is judged alone. It fails because SetUp registers only
  // COM3, not port 9.
  cursor.turns.clear();
  CUploadEngine nowhere(1, false);
  nowhere.SetUploadParameters(9, 19200, 1, "");
  EXPECT_EQ(nowhere.Connect(), 8);
  EXPECT_EQ(cursor.turns, "+-");
}

}  // namespace
}  // namespace upload
