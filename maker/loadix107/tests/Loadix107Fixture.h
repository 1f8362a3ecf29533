#pragma once
// An open connection to the simulator's upload personality, played in this process on a
// pseudo-terminal registered as COM3, with the instrument of the given scenario.

#include "maker/loadix107/Loadix107.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace loadix107 {

class ConnectedLibrary : public ::testing::Test {
 protected:
  void connect(const nlohmann::json& upload, const nlohmann::json& files = nlohmann::json::object()) {
    peer = std::make_unique<simulator::testing::InstrumentPeer>(upload, files);
    platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                    peer->slavePath(), "COM3");
    ASSERT_EQ(COM_Init(), RC_OK);
    COM_BAUD_RATE baud = COM_BAUD_9600;
    ASSERT_EQ(COM_OpenConnection(2, baud, 1), RC_OK);
  }
  void TearDown() override {
    COM_CloseConnection();
    COM_End();
  }

  testsupport::ScopedRegistry registry;
  std::unique_ptr<simulator::testing::InstrumentPeer> peer;
};

}  // namespace loadix107
