// Pure rules of the serial layer: COM names, device ordering, termios set-up and the
// Windows time-out model.

#include "platform/serial/PortMap.h"
#include "platform/serial/PortName.h"
#include "platform/serial/ReadTimer.h"
#include "platform/serial/TermiosSetup.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform::serial {
namespace {

TEST(ComNumber, ReadsEveryDigitAndRejectsOtherNames) {
  const struct {
    const char* name;
    unsigned number;
  } cases[] = {
      {"COM1", 1},     {"com12", 12}, {"Com123", 123}, {"\\\\.\\COM12", 12}, {"COM012", 12},
      {"LPT1", 0},     {"COM", 0},    {"COM0", 0},     {"COM1a", 0},         {"COM 1", 0},
      {"", 0},         {"COM-1", 0},  {"COM12345678901", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(comNumber(c.name), c.number) << c.name;
}

TEST(OrderSerialDevices, FamiliesInOrderEachByNumber) {
  // Ten names go in and seven come out. tty0 and null are dropped, and so is ttySAC0, although it
  // begins with ttyS. Numbers compare as numbers, so ttyS2 comes before ttyS10, which plain text
  // order would turn round.
  const auto ordered = orderSerialDevices(
      {"ttyUSB1", "tty0", "ttyS10", "ttyACM0", "ttyS2", "null", "ttyUSB0", "rfcomm0", "ttySAC0", "ttyAMA0"});
  EXPECT_EQ(ordered, (std::vector<std::string>{"ttyS2", "ttyS10", "ttyUSB0", "ttyUSB1", "ttyACM0", "ttyAMA0", "rfcomm0"}));
}

TEST(ApplyLineSettings, SetsSpeedSizeParityAndStopBits) {
  const struct {
    LineSettings settings;
    speed_t speed;
    tcflag_t size;
    tcflag_t parity;
    bool twoStopBits;
    // True where the outcome must carry a note, here just for the 1.5 stop bits that become two.
    bool noted;
  } cases[] = {
      {{9600, 7, Parity::Even, StopBits::One}, B9600, CS7, PARENB, false, false},
      {{2400, 8, Parity::None, StopBits::Two}, B2400, CS8, 0, true, false},
      {{38400, 8, Parity::Odd, StopBits::One}, B38400, CS8, PARENB | PARODD, false, false},
      {{4800, 7, Parity::Mark, StopBits::One}, B4800, CS7, PARENB | CMSPAR | PARODD, false, false},
      {{19200, 6, Parity::Space, StopBits::OnePointFive}, B19200, CS6, PARENB | CMSPAR, true, true},
      {{1200, 5, Parity::None, StopBits::One}, B1200, CS5, 0, false, false},
      {{57600, 8, Parity::None, StopBits::One}, B57600, CS8, 0, false, false},
      {{115200, 8, Parity::None, StopBits::One}, B115200, CS8, 0, false, false},
      {{300, 7, Parity::Even, StopBits::One}, B300, CS7, PARENB, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.baudRate);
    termios tio{};
    // The flags under test start out set, so a setting that is merely never cleared shows up. From
    // a zeroed record, 8N1 would pass even if an old PARENB or CSTOPB were left standing.
    tio.c_cflag = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL;
    tio.c_lflag = ICANON | ECHO;
    const TermiosOutcome outcome = applyLineSettings(c.settings, tio);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(cfgetispeed(&tio), c.speed);
    EXPECT_EQ(cfgetospeed(&tio), c.speed);
    EXPECT_EQ(tio.c_cflag & CSIZE, c.size);
    // Mark and space parity both need PARENB with CMSPAR; PARODD tells them apart, set for mark
    // and clear for space.
    EXPECT_EQ(tio.c_cflag & (PARENB | PARODD | CMSPAR), c.parity);
    EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStopBits);
    EXPECT_EQ(outcome.note.empty(), !c.noted);
    EXPECT_TRUE(tio.c_cflag & HUPCL) << "HUPCL is the device's business";
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO));
  }
}

TEST(ApplyLineSettings, InputFlowControlAndParityCheckingOnlyWhenAsked) {
  const struct {
    bool inputXonXoff;
    bool checkParity;
    Parity parity;
    // The input flags that must remain of the four set beforehand. IXON and IXANY are gone in
    // every row, and INPCK needs a parity as well as checkParity: the row with Parity::None asks
    // for checking and still expects IXOFF alone.
    tcflag_t iflag;
  } cases[] = {
      {false, false, Parity::Even, 0},
      {true, true, Parity::Even, IXOFF | INPCK},
      {true, true, Parity::None, IXOFF},
      {false, true, Parity::Odd, INPCK},
  };
  for (const auto& c : cases) {
    LineSettings settings{19200, 7, c.parity, StopBits::One};
    settings.inputXonXoff = c.inputXonXoff;
    settings.checkParity = c.checkParity;
    termios tio{};
    tio.c_iflag = IXON | IXOFF | IXANY | INPCK;
    ASSERT_TRUE(applyLineSettings(settings, tio).ok);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | INPCK), c.iflag) << c.inputXonXoff << c.checkParity;
  }
}

TEST(ApplyLineSettings, RefusesUnsupportedValuesAndLeavesTheRecord) {
  const struct {
    LineSettings settings;
    const char* error;
  } cases[] = {
      {{1000, 8, Parity::None, StopBits::One}, "baud rate 1000 is not supported"},
      {{9600, 9, Parity::None, StopBits::One}, "9 data bits are not supported"},
      {{9600, 4, Parity::None, StopBits::One}, "4 data bits are not supported"},
  };
  for (const auto& c : cases) {
    termios tio{};
    tio.c_cflag = CS8 | HUPCL;
    const TermiosOutcome outcome = applyLineSettings(c.settings, tio);
    EXPECT_FALSE(outcome.ok);
    // The table holds just the start of each message, which may go on, for example with the
    // supported range.
    EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
    EXPECT_EQ(tio.c_cflag, tcflag_t(CS8 | HUPCL));
  }
}

// One step of a read: at atMs, optionally after bytes arrived then, the wait left.
struct Step {
  // The timer below starts at 0, so this is both the clock reading and the time since the read
  // began.
  std::uint64_t atMs;
  bool arrived;
  // No value means wait without limit; 0 means the read is to end now.
  std::optional<std::uint64_t> wait;
};

TEST(ReadTimer, FollowsTheWindowsTimeoutModel) {
  const std::optional<std::uint64_t> unlimited;
  const struct {
    const char* what;
    // Interval, multiplier and constant of the read, in that order; the two write values are left
    // out.
    Timeouts timeouts;
    // Bytes asked for, which the multiplier applies to: 10 x 5 + 200 gives 250. With 4000000000 x
    // 4 the product is 16000000000, more than 32 bits hold, so the sum has to be done in 64.
    std::size_t count;
    std::vector<Step> steps;
  } cases[] = {
      {"all zero waits without limit", {0, 0, 0}, 10, {{0, false, unlimited}, {5000, true, unlimited}}},
      {"MAXDWORD interval with zero totals returns at once", {kMaxDword, 0, 0}, 10, {{0, false, 0}}},
      {"total = multiplier x count + constant", {0, 10, 200}, 5, {{0, false, 250}, {100, true, 150}, {250, false, 0}}},
      {"interval counts only after the first byte", {50, 0, 0}, 5, {{0, false, unlimited}, {300, true, 50}, {330, false, 20}, {350, false, 0}}},
      {"interval and total: the nearer one", {50, 0, 200}, 5, {{0, false, 200}, {180, true, 20}}},
      {"first byte ends the wait", {kMaxDword, kMaxDword, 300}, 5, {{0, false, 300}, {120, true, 0}}},
      {"first byte mode times out on the constant", {kMaxDword, kMaxDword, 300}, 5, {{300, false, 0}}},
      {"MAXDWORD interval with a total behaves as a total", {kMaxDword, 0, 100}, 5, {{0, false, 100}, {40, true, 60}}},
      {"large multiplier does not wrap", {0, 4000000000u, 0}, 4, {{0, false, 16000000000ull}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadTimer timer(c.timeouts, c.count, 0);
    for (const Step& step : c.steps) {
      // The arrival is reported before the wait is asked for, because it starts the interval
      // afresh. With interval 50 and total 200, a byte at 180 puts the interval's end at 230, so
      // the total ends first and 20 is left.
      if (step.arrived) timer.bytesArrived(step.atMs);
      EXPECT_EQ(timer.waitMs(step.atMs), step.wait) << "at " << step.atMs;
    }
  }
}

TEST(WriteDeadline, SetOnlyWhenATotalIsGiven) {
  EXPECT_EQ(writeDeadline(Timeouts{0, 0, 0, 0, 0}, 100, 10), std::nullopt);
  // The byte count comes before the start time: 100 bytes x 2 + 500 = 700 ms, counted from 10,
  // gives 710.
  EXPECT_EQ(writeDeadline(Timeouts{0, 0, 0, 2, 500}, 100, 10), std::optional<std::uint64_t>(710));
}

}  // namespace
}  // namespace platform::serial
