#include "tools/instrument-simulator/testing/SimulatedInstrument.h"

#include "platform/process/Pidfd.h"
#include "platform/serial/DeviceAccess.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace simulator::testing {
namespace {

// A test process of its own (forked), killed when it goes out of scope should the test stop
// before it killed it.
class ForkedStarter {
 public:
  explicit ForkedStarter(pid_t pid) : pid_(pid) {}
  ~ForkedStarter() { kill(); }
  ForkedStarter(const ForkedStarter&) = delete;
  ForkedStarter& operator=(const ForkedStarter&) = delete;
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

// A test that dies (a crash, a sanitizer's abort, ctest's kill at its time-out) takes its
// simulator with it: one left running would keep ctest's output open, and ctest would wait
// for it until its own time-out instead of reporting the failure.
TEST(SimulatedInstrument, EndsWithTheTestThatStartedIt) {
  testsupport::ScopedRegistry registry;
  int report[2], life[2];
  ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(life, O_CLOEXEC), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The dying test: it starts a simulator, tells which, and waits to be killed; should this
    // test end first, its end of the life pipe closes and the starter stops its simulator.
    ::close(report[0]);
    ::close(life[1]);
    {
      SimulatedInstrument instrument(nlohmann::json::parse(R"({"endMark": "CRLF"})"), "COM4");
      const pid_t simulator = instrument.started() ? instrument.pid() : -1;
      if (::write(report[1], &simulator, sizeof simulator) == sizeof simulator) {
        char end;
        while (::read(life[0], &end, 1) < 0 && errno == EINTR) {
        }
      }
    }
    // No exit handlers: they belong to the test (its results, its leak check).
    ::_exit(0);
  }
  ForkedStarter starter(pid);
  ::close(report[1]);
  ::close(life[0]);
  pid_t simulator = -1;
  pollfd told{report[0], POLLIN, 0};
  const bool reported = ::poll(&told, 1, 20000) > 0 && ::read(report[0], &simulator, sizeof simulator) == sizeof simulator;
  ::close(report[0]);
  ASSERT_TRUE(reported && simulator > 0) << "the starter started no simulator";
  // Held by a pidfd: its end is seen even while nobody reaps it, and no process that got its
  // id later is ever signalled.
  const int watched = ::pidfd_open(simulator, 0);
  ASSERT_GE(watched, 0) << std::strerror(errno);
  starter.kill();
  pollfd ended{watched, POLLIN, 0};
  const bool gone = ::poll(&ended, 1, 10000) > 0;
  if (!gone) ::pidfd_send_signal(watched, SIGKILL, nullptr, 0);
  ::close(watched);
  ::close(life[1]);
  EXPECT_TRUE(gone) << "the simulator outlived the test that started it by 10 s";
}

// Once the simulator has ended (stopped, or gone after a hang-up) while its port is still
// registered, the port names no device: not another test's pseudo-terminal that got the
// number the kernel freed.
TEST(SimulatedInstrument, AnEndedInstrumentsPortNamesNoOtherLine) {
  testsupport::ScopedRegistry registry;
  SimulatedInstrument instrument(nlohmann::json::parse(R"({"endMark": "CRLF", "typeText": "182/Model 7"})"), "COM4");
  ASSERT_TRUE(instrument.started());
  instrument.stop();
  // The kernel gives freed numbers to the next pseudo-terminals, these among them.
  std::vector<std::unique_ptr<testsupport::PtyPair>> next;
  for (int i = 0; i < 8; ++i) next.push_back(std::make_unique<testsupport::PtyPair>());
  const auto port = platform::serial::findPort("COM4");
  ASSERT_TRUE(port);
  EXPECT_FALSE(platform::serial::isCharacterDevice(port->device)) << port->device << " names another pseudo-terminal";
}

// A PC that stops reading while the instrument sends (a busy program, flow control on its
// input) gets every byte once it reads again: the instrument waits for room on the line and
// never gives a byte up, which would cut a record in a way no receiver could tell.
TEST(SimulatedInstrument, ARecordSentWhileThePcDoesNotReadArrivesWhole) {
  testsupport::ScopedRegistry registry;
  constexpr int kRecords = 4000;
  nlohmann::json records = nlohmann::json::array();
  std::string expected;
  for (int i = 0; i < kRecords; ++i) {
    const std::string record = std::to_string(1000 + i) + ",0,10.5,3000,5000";
    records.push_back(record);
    expected += record + "!\r\n";
  }
  const nlohmann::json scenario = {
      {"personality", "road-alignment"},
      {"sessions", nlohmann::json::array({nlohmann::json{{"download", {{"records", records}, {"finish", false}}}}})}};
  SimulatedInstrument instrument(scenario, "COM4", 8'000'000);
  ASSERT_TRUE(instrument.started());
  const int pc = ::open(instrument.device().c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(pc, 0);
  instrument.nextSession();
  // The PC busy for a while: the line fills (some 68 KB) long before the records' 108 KB are
  // all sent, and stays full for seconds.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  std::string received;
  char buffer[4096];
  pollfd p{pc, POLLIN, 0};
  // A bound on silence, not on the whole: the records keep coming while they are read.
  while (received.size() < expected.size() && ::poll(&p, 1, 5000) > 0) {
    const ssize_t n = ::read(pc, buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pc);
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected) << "every record arrives whole and in order";
}

}  // namespace
}  // namespace simulator::testing
