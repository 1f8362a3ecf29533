#include "tools/instrument-simulator/testing/SimulatedInstrument.h"

#include "platform/serial/DeviceAccess.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace simulator::testing {
namespace {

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
