#include "Components/Basics/ModemLines.h"
#include "Components/Basics/TapiConnection.h"

#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using platform::registry::Hive;

// A modem on the master end of a pseudo-terminal: it answers the dial command with reply
// (nothing when empty) and records what it received.
class FakeModem {
 public:
  explicit FakeModem(std::string reply) : reply_(std::move(reply)) {
    platform::registry::writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, pty_.slavePath(), "COM1");
    platform::registry::writeString(Hive::LocalMachine, kModemsKey, "Test Modem", "COM1");
    thread_ = std::thread([this] {
      while (!stop_) {
        received_ += pty_.readMaster(64, 50);
        if (!answered_ && received_.find("ATDT") != std::string::npos && received_.find('\r') != std::string::npos) {
          answered_ = true;
          if (!reply_.empty()) pty_.writeMaster(reply_);
        }
      }
    });
  }
  ~FakeModem() {
    stop_ = true;
    thread_.join();
  }
  testsupport::PtyPair& pty() { return pty_; }
  std::string received() const { return received_; }

 private:
  testsupport::PtyPair pty_;
  std::string reply_;
  std::atomic<bool> stop_{false};
  bool answered_ = false;
  std::string received_;
  std::thread thread_;
};

std::string lastError(const CTapiConnection& call, std::int32_t* code = nullptr) {
  char text[1024];
  call.GetLastTapiConnectionError(sizeof text, text, code);
  return text;
}

TEST(TapiConnection, ConnectHandsOutThePortAndHangUpClosesIt) {
  testsupport::ScopedRegistry registry;
  FakeModem modem("\r\nCONNECT 9600\r\n");
  CTapiConnection call;
  ASSERT_EQ(call.DialCall("Test Modem", "0123456"), 1) << lastError(call);
  EXPECT_NE(modem.received().find("ATDT0123456\r"), std::string::npos);
  EXPECT_EQ(call.CheckAndProvideConnection(), 1);
  platform::serial::Port* port = call.GetCommHandle();
  ASSERT_NE(port, nullptr);
  std::size_t written = 0;
  ASSERT_TRUE(port->write("DATA", written));
  modem.pty().writeMaster("BACK");
  std::string back;
  for (int i = 0; i < 40 && back.size() < 4; ++i) {
    port->read(4 - back.size(), back);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_EQ(back, "BACK");
  EXPECT_EQ(call.HangUpCall(), 1);
  EXPECT_EQ(call.GetCommHandle(), nullptr);
  EXPECT_EQ(call.CheckAndProvideConnection(), 0);
  EXPECT_EQ(call.HangUpCall(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(modem.received().find("DATA"), std::string::npos);
}

TEST(TapiConnection, BusyAndUnknownLinesFailWithTheirTexts) {
  testsupport::ScopedRegistry registry;
  FakeModem modem("\r\nBUSY\r\n");
  CTapiConnection call;
  EXPECT_EQ(call.DialCall("Test Modem", "0123456"), 0);
  std::int32_t code = 0;
  EXPECT_EQ(lastError(call, &code), "While Dialing, WaitForReply failed.");
  EXPECT_EQ(code, -1002);
  const auto& notes = call.NoteHistory();
  EXPECT_NE(std::find(notes.begin(), notes.end(), "Line busy, shutting down."), notes.end());
  EXPECT_EQ(call.GetCommHandle(), nullptr);

  CTapiConnection other;
  EXPECT_EQ(other.DialCall("No Such Modem", "1"), 0);
  EXPECT_EQ(lastError(other, &code), "Unable to Use Line.");
  EXPECT_EQ(code, -1000);
}

TEST(TapiConnection, ASilentModemTimesOutAfterSixtySecondsOnTheClock) {
  testsupport::ScopedRegistry registry;
  FakeModem modem("");
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped{clock};
  CTapiConnection call;
  EXPECT_EQ(call.DialCall("Test Modem", "0123456"), 0);
  EXPECT_EQ(lastError(call), "While Dialing, Timeout Error.");
  EXPECT_GE(clock.tickMs(), 60000u);
  EXPECT_LT(clock.tickMs(), 61000u);
}

TEST(TapiConnection, NoModemsNoCall) {
  testsupport::ScopedRegistry registry;
  CTapiConnection call;
  EXPECT_EQ(call.Create("Test Modem", "1"), 0);
  EXPECT_EQ(call.DialCall("Test Modem", "1"), 0);
}

}  // namespace
