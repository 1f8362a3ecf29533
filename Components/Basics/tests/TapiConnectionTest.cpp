/*
 * Drives a modem call from dialling to hang-up against a pseudo-terminal. FakeModem registers
 * itself as "Test Modem" on COM1, and a thread of its own answers commands and records the bytes
 * it gets, which the tests then search for what was sent and in which order. The registry has to
 * be replaced by a ScopedRegistry before a FakeModem is made. The modem thread runs in real time,
 * so the tests pause briefly before reading its record, even where a manual clock is installed for
 * the call's own waits.
 */
#include "Components/Basics/ModemLines.h"
#include "Components/Basics/TapiConnection.h"

#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using platform::registry::Hive;

// A scripted modem on the master end of a pseudo-terminal: it answers the dial command with
// reply (nothing when empty), the escape "+++" and ATH with OK, and records what it received.
class FakeModem {
 public:
  explicit FakeModem(std::string reply) : reply_(std::move(reply)) {
    // The two entries form a chain: the modem's name leads to COM1, and COM1 to the slave end of
    // the terminal.
    platform::registry::writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, pty_.slavePath(), "COM1");
    platform::registry::writeString(Hive::LocalMachine, kModemsKey, "Test Modem", "COM1");
    thread_ = std::thread([this] {
      // Index just behind the last command answered. received_ keeps growing and is never cut, so
      // without it the same command would be answered again on the next pass.
      std::size_t answeredUpTo = 0;
      while (!stop_) {
        // Read before the lock is taken, so received() does not have to wait for the terminal.
        const std::string bytes = pty_.readMaster(64, 20);
        std::lock_guard<std::mutex> lock(mutex_);
        received_ += bytes;
        for (;;) {
          const std::size_t dial = received_.find("ATDT", answeredUpTo);
          const std::size_t escape = received_.find("+++", answeredUpTo);
          const std::size_t hangUp = received_.find("ATH\r", answeredUpTo);
          // npos is the largest size_t, so a command that is absent loses against one that is
          // found, and the result is npos when none is there.
          const std::size_t next = std::min({dial, escape, hangUp});
          if (next == std::string::npos) break;
          if (next == dial) {
            const std::size_t end = received_.find('\r', dial);
            // The number is not complete yet. answeredUpTo stays put, so the next pass finds the
            // same ATDT again with more bytes behind it.
            if (end == std::string::npos) break;
            answeredUpTo = end + 1;
            if (!reply_.empty()) pty_.writeMaster(reply_);
          } else {
            // Three characters cover "+++" whole and the "ATH" of "ATH\r"; the CR left over
            // matches none of the searches.
            answeredUpTo = next + 3;
            pty_.writeMaster("\r\nOK\r\n");
          }
        }
      }
    });
  }
  // The thread uses the terminal, the mutex and the text, so it must have ended before the members
  // are destroyed.
  ~FakeModem() {
    stop_ = true;
    thread_.join();
  }
  testsupport::PtyPair& pty() { return pty_; }
  std::string received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  testsupport::PtyPair pty_;
  std::string reply_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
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
  // The bytes may come in pieces, so each read asks for just what is still missing: up to 40 tries
  // 25 ms apart, about one second.
  for (int i = 0; i < 40 && back.size() < 4; ++i) {
    port->read(4 - back.size(), back);
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_EQ(back, "BACK");
  EXPECT_EQ(call.HangUpCall(), 1);
  EXPECT_EQ(call.GetCommHandle(), nullptr);
  EXPECT_EQ(call.CheckAndProvideConnection(), 0);
  // Hanging up a call that is already over counts as success too.
  EXPECT_EQ(call.HangUpCall(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::string sent = modem.received();
  const std::size_t data = sent.find("DATA");
  ASSERT_NE(data, std::string::npos);
  // Searching from where the last match began proves the order: data, then the escape, then ATH.
  const std::size_t escape = sent.find("+++", data);
  ASSERT_NE(escape, std::string::npos) << sent;
  EXPECT_NE(sent.find("ATH\r", escape), std::string::npos) << sent;
}

TEST(TapiConnection, NoCarrierAfterConnectReadsAsNotConnectedWithinASecond) {
  testsupport::ScopedRegistry registry;
  FakeModem modem("\r\nCONNECT 9600\r\n");
  CTapiConnection call;
  ASSERT_EQ(call.DialCall("Test Modem", "0123456"), 1) << lastError(call);
  modem.pty().writeMaster("payload NO CARRIER inside data\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(call.CheckAndProvideConnection(), 1) << "a text inside the data is no result code";

  const auto dropped = std::chrono::steady_clock::now();
  modem.pty().writeMaster("tail\r\nNO CARRIER\r\n");
  int connected = 1;
  while (connected && std::chrono::steady_clock::now() - dropped < std::chrono::seconds(1)) {
    connected = call.CheckAndProvideConnection();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(connected, 0);
  EXPECT_EQ(call.CheckAndProvideConnection(), 0);
  EXPECT_EQ(call.GetCommHandle(), nullptr);
  // The line end before NO CARRIER belongs to the result code and is not handed out, while the one
  // after "inside data" is part of the data.
  EXPECT_EQ(call.TakeReceivedData(), "payload NO CARRIER inside data\r\ntail");
  const std::string sent = modem.received();
  EXPECT_EQ(sent.find("+++"), std::string::npos) << "the modem is in command mode already";
  EXPECT_NE(sent.find("ATH\r"), std::string::npos) << sent;
}

TEST(TapiConnection, ALineThatHangsUpAfterConnectReadsAsNotConnected) {
  testsupport::ScopedRegistry registry;
  FakeModem modem("\r\nCONNECT 9600\r\n");
  CTapiConnection call;
  ASSERT_EQ(call.DialCall("Test Modem", "0123456"), 1) << lastError(call);
  const auto pulled = std::chrono::steady_clock::now();
  // With the master end closed, the slave end sees a hang-up instead of a result code.
  modem.pty().closeMaster();
  int connected = 1;
  while (connected && std::chrono::steady_clock::now() - pulled < std::chrono::seconds(1)) {
    connected = call.CheckAndProvideConnection();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(connected, 0);
}

TEST(TapiConnection, NumbersThatCannotBeDialledAreRefusedBeforeAnythingIsSent) {
  testsupport::ScopedRegistry registry;
  FakeModem modem("\r\nCONNECT 9600\r\n");
  const std::string notDial = "not a dial character";
  // Positions count from 1: seven digits put the CR at 8. In "0123456;ATS0=1" the semicolon at 8
  // is allowed, so the 'A' at 9 is the one named. The escape case is written as two literals
  // because "\x1b5" would be read as a single hexadecimal escape.
  const struct {
    std::string number;
    std::string named;
    std::string reason;
  } cases[] = {
      {"0123456\rAT&F&W0\rATS0=1", "CR at position 8", notDial},
      {"0123456\nATH", "LF at position 8", notDial},
      {"0123456;ATS0=1", "'A' at position 9", notDial},
      {"012\x1b" "5", "0x1B at position 4", notDial},
      {"0123 456", "' ' at position 5", notDial},
      {"0123\xA3\xB0", "0xA3 at position 5", notDial},
      {"", "empty", "nothing to dial"},
      {std::string(129, '7'), "129 characters", "more than the 128"},
  };
  for (const auto& c : cases) {
    CTapiConnection call;
    // Making the line without a number succeeds; the refusal comes from DialCall.
    EXPECT_EQ(call.Create("Test Modem", nullptr), 1);
    EXPECT_EQ(call.DialCall(nullptr, c.number.c_str()), 0) << c.named;
    std::int32_t code = 0;
    const std::string error = lastError(call, &code);
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(code, -1002);
  }
  // A number given when the line is made is checked when it is dialled.
  CTapiConnection overlong;
  EXPECT_EQ(overlong.Create("Test Modem", std::string(200, '5').c_str()), 1);
  EXPECT_EQ(overlong.DialCall(nullptr, nullptr), 0);
  EXPECT_NE(lastError(overlong).find("200 characters"), std::string::npos) << lastError(overlong);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // One modem serves all the refused calls, so an empty record clears each of them at once. The
  // pause gives stray bytes time to arrive.
  EXPECT_EQ(modem.received(), "");

  // The letters go out as capitals whatever their case, and 128 digits is the longest number
  // taken, one fewer than the refused case above.
  const struct {
    std::string number;
    std::string dialled;
  } accepted[] = {
      {"0,;*#PTW!@9", "ATDT0,;*#PTW!@9\r"},
      {"0123p4t5w6", "ATDT0123P4T5W6\r"},  // pause, tone and wait in either case
      {std::string(128, '8'), "ATDT" + std::string(128, '8') + "\r"},
  };
  for (const auto& a : accepted) {
    CTapiConnection call;
    ASSERT_EQ(call.DialCall("Test Modem", a.number.c_str()), 1) << lastError(call);
    EXPECT_NE(modem.received().find(a.dialled), std::string::npos) << a.dialled;
    // Installed after DialCall, which waits for a modem answering in real time. HangUpCall is
    // called by hand because this clock is gone before call is destroyed.
    platform::process::ManualClock clock;  // the hang-up's guard times
    platform::process::ScopedClock scoped{clock};
    call.HangUpCall();
  }
}

// Bytes from the far end arrive in pieces, and the caller takes what came after each read.
// A NO CARRIER split across two reads still ends the call; what stands before it, and only
// that, is the call's data.
TEST(TapiConnection, ANoCarrierSplitAcrossReadsWithTheDataTakenBetweenEndsTheCall) {
  const struct {
    const char* what;
    // Each piece is written, checked and taken before the next. After "data\r\n" the line end must
    // be held back, since "NO CARRIER" may follow and make it part of the result code. "def" after
    // "abc\r\n" settles the opposite, and the line end counts as data.
    std::vector<std::string> pieces;
    std::string data;
    bool connected;
  } cases[] = {
      {"split in the word", {"data one\r\nNO CARR", "IER\r\n"}, "data one", false},
      {"split after the line end", {"data\r\n", "NO CARRIER\r\n"}, "data", false},
      {"split before its line end", {"\r\nNO CARRIER", "\r\n"}, "", false},
      {"a line end then data", {"abc\r\n", "def"}, "abc\r\ndef", true},
      {"the words inside a line of data", {"xyz", "NO CARRIER\r\nmore"}, "xyzNO CARRIER\r\nmore", true},
      {"a line that only begins like it", {"\r\nNO CA", "T\r\n"}, "\r\nNO CAT\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScopedRegistry registry;
    FakeModem modem("\r\nCONNECT 9600\r\n");
    CTapiConnection call;
    ASSERT_EQ(call.DialCall("Test Modem", "0123456"), 1) << lastError(call);
    // The hang-up's guard times pass on a test clock.
    platform::process::ManualClock clock;
    platform::process::ScopedClock scoped{clock};
    std::string data;
    int connected = 1;
    for (const std::string& piece : c.pieces) {
      modem.pty().writeMaster(piece);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      connected = call.CheckAndProvideConnection();
      data += call.TakeReceivedData();
    }
    if (connected) {
      // What is still held back comes with the next bytes, or once the call is over.
      EXPECT_EQ(call.HangUpCall(), 1);
      data += call.TakeReceivedData();
    }
    // connected still holds the answer from after the last piece, not the state after the hang-up.
    EXPECT_EQ(connected, c.connected ? 1 : 0);
    EXPECT_EQ(data, c.data);
  }
}

TEST(TapiConnection, BusyAndUnknownLinesFailWithTheirTexts) {
  testsupport::ScopedRegistry registry;
  FakeModem modem("\r\nBUSY\r\n");
  CTapiConnection call;
  EXPECT_EQ(call.DialCall("Test Modem", "0123456"), 0);
  std::int32_t code = 0;
  EXPECT_EQ(lastError(call, &code), "While Dialing, WaitForReply failed.");
  EXPECT_EQ(code, -1002);
  // The error text is the same general one for a failed reply; that the line was busy stands in
  // the notes.
  const auto& notes = call.NoteHistory();
  EXPECT_NE(std::find(notes.begin(), notes.end(), "Line busy, shutting down."), notes.end());
  EXPECT_EQ(call.GetCommHandle(), nullptr);

  CTapiConnection other;
  // A modem name without a registry entry fails before dialling, with a code of its own: -1000
  // instead of -1002.
  EXPECT_EQ(other.DialCall("No Such Modem", "1"), 0);
  EXPECT_EQ(lastError(other, &code), "Unable to Use Line.");
  EXPECT_EQ(code, -1000);
}

TEST(TapiConnection, ASilentModemTimesOutAfterSixtySecondsOnTheClock) {
  testsupport::ScopedRegistry registry;
  // An empty reply leaves the dial command unanswered, though ATH would still get its OK.
  FakeModem modem("");
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped{clock};
  CTapiConnection call;
  EXPECT_EQ(call.DialCall("Test Modem", "0123456"), 0);
  EXPECT_EQ(lastError(call), "While Dialing, Timeout Error.");
  // sixty seconds of dialling, then the hang-up's bounded wait for the modem's answer to ATH
  EXPECT_GE(clock.tickMs(), 60000u);
  EXPECT_LT(clock.tickMs(), 63000u);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(modem.received().find("ATH\r"), std::string::npos);
}

// Without a FakeModem the fresh registry lists no modem, so even making the line fails.
TEST(TapiConnection, NoModemsNoCall) {
  testsupport::ScopedRegistry registry;
  CTapiConnection call;
  EXPECT_EQ(call.Create("Test Modem", "1"), 0);
  EXPECT_EQ(call.DialCall("Test Modem", "1"), 0);
}

}  // namespace
