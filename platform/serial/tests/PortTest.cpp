// Ports on pseudo-terminal pairs registered under COM names in a temporary registry.

#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/Port.h"
#include "platform/serial/Probe.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace platform::serial {
namespace {

using platform::registry::Hive;

// Gives each test two ports whose far ends stay in the test's hands, so it can play the instrument
// through the master side of each pair.
class PortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device path is the value's name and the COM name its data, so a port is found by
    // searching the data.
    ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kSerialCommKey, com1_.slavePath(), "COM1"));
    ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kSerialCommKey, com2_.slavePath(), "COM2"));
  }

  static Port openPort(const char* name, LineSettings settings = {9600, 7, Parity::Even, StopBits::One}) {
    Port port;
    const Status status = port.open(name, settings);
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
    // that returns a Port.
    EXPECT_TRUE(status) << status.error;
    return port;
  }

  // Declared ahead of the pairs, so it is set up before them and goes away after them.
  testsupport::ScopedRegistry registry_;
  testsupport::PtyPair com1_;
  testsupport::PtyPair com2_;
};

TEST_F(PortTest, ListsRegisteredPortsByNumber) {
  const auto ports = listPorts();
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0].name, "COM1");
  EXPECT_EQ(ports[0].device, com1_.slavePath());
  EXPECT_EQ(ports[1].name, "COM2");
  // Names are looked up without regard to case.
  ASSERT_TRUE(findPort("com2"));
  EXPECT_EQ(findPort("com2")->device, com2_.slavePath());
  EXPECT_FALSE(findPort("COM3"));
}

TEST_F(PortTest, BytesPassUnchangedBothWays) {
  Port port = openPort("COM1");
  // A terminal in its usual cooked mode would alter this text: carriage returns become newlines on
  // input and newlines gain a carriage return on output. The control byte and the tilde check that
  // nothing else is filtered.
  const std::string line = "GET/M/WI11\r\n\x01~";
  std::size_t written = 0;
  ASSERT_TRUE(port.write(line, written));
  EXPECT_EQ(written, line.size());
  EXPECT_EQ(com1_.readMaster(line.size(), 2000), line);

  ASSERT_TRUE(port.setTimeouts({0, 0, 2000, 0, 0}));
  com1_.writeMaster("110001+00000012\r\n");
  std::string received;
  // The count is the exact length of the reply, 6 + 1 + 8 + 2 = 17, so the read ends on the count
  // and the 2000 ms are just a limit for a failing run.
  ASSERT_TRUE(port.read(17, received));
  EXPECT_EQ(received, "110001+00000012\r\n");
}

TEST_F(PortTest, ReadEndsAtTheTotalTimeoutWithWhatArrived) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock installed(clock);
  Port port = openPort("COM1");
  ASSERT_TRUE(port.setTimeouts({0, 0, 5000, 0, 0}));
  com1_.writeMaster("ABC");
  std::string received;
  const std::uint64_t start = clock.tickMs();
  // Running out of time is no error: the read succeeds and hands over the 3 bytes of 10 that came.
  ASSERT_TRUE(port.read(10, received));
  EXPECT_EQ(received, "ABC");
  EXPECT_GE(clock.tickMs() - start, 5000u);
}

TEST_F(PortTest, ReadTimeoutsRunOnTheProcessClock) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock installed(clock);
  Port port = openPort("COM1");
  ASSERT_TRUE(port.setTimeouts({0, 0, 5000, 0, 0}));
  const std::uint64_t start = clock.tickMs();
  std::string received;
  ASSERT_TRUE(port.read(4, received));
  EXPECT_EQ(received, "");
  // Nothing in the test moves the manual clock, so the 5000 ms can come only from the read's own
  // waiting. The test therefore takes no five seconds of real time.
  EXPECT_GE(clock.tickMs() - start, 5000u);
}

TEST_F(PortTest, MaxIntervalWithZeroTotalsReturnsWhatIsWaiting) {
  Port port = openPort("COM1");
  ASSERT_TRUE(port.setTimeouts({kMaxDword, 0, 0, 0, 0}));
  std::string received;
  ASSERT_TRUE(port.read(10, received));
  EXPECT_EQ(received, "");
  com1_.writeMaster("XY");
  // The bytes need a moment to cross the pseudo-terminal.
  for (int i = 0; i < 200 && received.size() < 2; ++i) {
    // Reads append to the string, so X and Y may come in separate rounds and still add up. The
    // pauses come to at most 200 x 5 ms, one second.
    ASSERT_TRUE(port.read(10, received));
    if (received.size() < 2) ::usleep(5000);
  }
  EXPECT_EQ(received, "XY");
}

TEST_F(PortTest, PurgeDropsWaitingInput) {
  Port port = openPort("COM1");
  com1_.writeMaster("stale");
  // The first byte's arrival shows the rest is queued too.
  ASSERT_TRUE(port.setTimeouts({0, 0, 2000, 0, 0}));
  std::string received;
  ASSERT_TRUE(port.read(1, received));
  ASSERT_EQ(received, "s");
  // Four bytes, "tale", are still queued at this point.
  ASSERT_TRUE(port.purge(kPurgeInput | kPurgeOutput));
  ASSERT_TRUE(port.setTimeouts({kMaxDword, 0, 0, 0, 0}));
  // Needed because a read adds to what the string holds; the "s" would otherwise still be there.
  received.clear();
  ASSERT_TRUE(port.read(10, received));
  EXPECT_EQ(received, "");
}

TEST_F(PortTest, InputWaitingCountsWhatArrivedUnread) {
  Port port = openPort("COM1");
  EXPECT_EQ(port.inputWaiting(), 0u);
  com1_.writeMaster("stale");
  // The first byte's arrival shows the rest is queued too.
  ASSERT_TRUE(port.setTimeouts({0, 0, 2000, 0, 0}));
  std::string received;
  ASSERT_TRUE(port.read(1, received));
  // Five bytes sent less the one read.
  EXPECT_EQ(port.inputWaiting(), 4u);
  ASSERT_TRUE(port.read(4, received));
  EXPECT_EQ(received, "stale");
  EXPECT_EQ(port.inputWaiting(), 0u);
  port.close();
  // A closed port answers 0, the same as an open one with nothing waiting.
  EXPECT_EQ(port.inputWaiting(), 0u);
}

TEST_F(PortTest, APortIsHeldExclusivelyUntilClosed) {
  Port first = openPort("COM2");
  Port second;
  // The holder is in this same process, so the refusal must work between two Port objects and not
  // just between programs.
  const Status busy = second.open("COM2", {});
  EXPECT_FALSE(busy);
  EXPECT_EQ(busy.error, "COM2: in use by another program");
  EXPECT_FALSE(canOpen("COM2"));
  EXPECT_TRUE(canOpen("COM1"));
  // The probe leaves out a port that is registered but held, whereas listPorts goes by the
  // registered names.
  const auto free = probe();
  ASSERT_EQ(free.size(), 1u);
  EXPECT_EQ(free[0].name, "COM1");

  first.close();
  EXPECT_TRUE(canOpen("COM2"));
  EXPECT_TRUE(second.open("COM2", {}));
}

TEST_F(PortTest, AnotherProcessHoldingAPortIsSeen) {
  int toParent[2];
  int toChild[2];
  // The pipes are made before the fork so that both processes have them. One tells the parent that
  // the port is held, the other tells the child to let go.
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Port held;
    // The outcome is sent as a byte because a failed expectation in the child would not reach the
    // parent's test result.
    const char opened = held.open("COM2", {}) ? 'y' : 'n';
    (void)::write(toParent[1], &opened, 1);
    // Blocks with the port still open until the parent has made its checks.
    char done;
    (void)::read(toChild[0], &done, 1);
    // Closed by hand, since _exit runs no destructors. That exit also keeps the child from tearing
    // down its copy of the fixture.
    held.close();
    ::_exit(0);
  }
  char opened = 0;
  // Waits for the child's report; checking earlier could find COM2 not yet taken.
  ASSERT_EQ(::read(toParent[0], &opened, 1), 1);
  EXPECT_EQ(opened, 'y');
  EXPECT_FALSE(canOpen("COM2"));
  Port port;
  EXPECT_FALSE(port.open("COM2", {}));
  const char done = 'x';
  ASSERT_EQ(::write(toChild[1], &done, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Asked after waitpid, when the child has certainly let go of the port.
  EXPECT_TRUE(canOpen("COM2"));
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

TEST_F(PortTest, ErrorsNameThePort) {
  const struct {
    const char* name;
    LineSettings settings;
    const char* error;
  } cases[] = {
      {"COM9", {}, "COM9: no such serial port"},
      {"LPT1", {}, "LPT1: not a serial port name (COM1, COM2, ...)"},
      {"com1", {1000, 8, Parity::None, StopBits::One}, "COM1: baud rate 1000 is not supported (300 to 115200)"},
  };
  for (const auto& c : cases) {
    Port port;
    const Status status = port.open(c.name, c.settings);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error, c.error);
    EXPECT_FALSE(port.isOpen());
  }
  Port closed;
  std::string received;
  // A port never opened has no name to put in front, so a general one takes its place.
  EXPECT_EQ(closed.read(1, received).error, "serial port: the port is not open");
}

TEST_F(PortTest, OneAndAHalfStopBitsAreSentAsTwoAndSaidSo) {
  Port port;
  const Status status = port.open("COM1", {9600, 8, Parity::None, StopBits::OnePointFive});
  ASSERT_TRUE(status) << status.error;
  // The open succeeds, and the change is reported in the note, not in the error.
  EXPECT_EQ(status.note, "COM1: 1.5 stop bits are not available here; 2 stop bits are used");
}

}  // namespace
}  // namespace platform::serial
