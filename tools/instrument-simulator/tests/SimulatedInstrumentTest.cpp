#include "tools/instrument-simulator/testing/SimulatedInstrument.h"

#include "platform/serial/DeviceAccess.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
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

}  // namespace
}  // namespace simulator::testing
