// A line that goes away under a reader or writer: the instrument's end of a pseudo-terminal
// closed (a pulled cable) or the terminal hung up as the kernel does for an unplugged USB
// adapter. Reads run on the test clock; what ends them is the hang-up, not a time-out.

#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/Port.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform::serial {
namespace {

using platform::registry::Hive;

constexpr std::uint32_t kLongTotalMs = 600000;
const std::string kHungUpWhileReading = "COM1: the line was hung up (peer gone or adapter unplugged) while reading";

// Test time that also moves one millisecond whenever it is read, so a reader spinning on a
// gone line without waiting runs into its time-out instead of spinning for ever.
class SteppingClock : public platform::process::ManualClock {
 public:
  std::uint64_t tickMs() override {
    advanceMs(1);
    return ManualClock::tickMs();
  }
};

enum class LineLoss { PeerClosed, AdapterUnplugged };

class HangUpTest : public ::testing::TestWithParam<LineLoss> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kSerialCommKey, cable_.slavePath(), "COM1"));
    // The test's own view of the port's device, opened before the port takes it exclusively.
    slave_ = ::open(cable_.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(slave_, 0);
    const Status opened = port_.open("COM1", {9600, 8, Parity::None, StopBits::One});
    ASSERT_TRUE(opened) << opened.error;
  }
  void TearDown() override {
    port_.close();
    if (slave_ >= 0) ::close(slave_);
  }

  // Ends the line; false when the kernel refuses the hang-up (no CAP_SYS_ADMIN).
  bool loseLine(LineLoss how) {
    if (how == LineLoss::PeerClosed) {
      cable_.closeMaster();
      return true;
    }
    if (::ioctl(slave_, TIOCVHANGUP) == 0) return true;
    vhangupErrno_ = errno;
    cable_.closeMaster();  // still ends the read, so a refused hang-up cannot hang the test
    return false;
  }

  std::size_t waitingInput() const {
    int n = 0;
    return ::ioctl(slave_, FIONREAD, &n) == 0 ? static_cast<std::size_t>(n) : 0;
  }

  testsupport::ScopedRegistry registry_;
  testsupport::PtyPair cable_;
  int slave_ = -1;
  int vhangupErrno_ = 0;
  Port port_;
};

TEST_P(HangUpTest, ALineLostDuringAReadEndsItWithAnErrorNamingThePort) {
  SteppingClock clock;
  platform::process::ScopedClock installed(clock);
  ASSERT_TRUE(port_.setTimeouts({0, 0, kLongTotalMs, 0, 0}));
  cable_.writeMaster("AB");
  // Both bytes wait at the port before the read starts, and the line goes once the port has
  // taken them, so it goes while the read is under way.
  for (int i = 0; i < 10000 && waitingInput() < 2; ++i) ::usleep(1000);
  ASSERT_EQ(waitingInput(), 2u);
  bool lost = true;
  std::thread instrument([&] {
    while (waitingInput() != 0) ::usleep(1000);
    ::usleep(5000);
    lost = loseLine(GetParam());
  });
  const std::uint64_t start = clock.tickMs();
  std::string received;
  const Status status = port_.read(10, received);
  instrument.join();
  if (!lost && vhangupErrno_ == EPERM) GTEST_SKIP() << "TIOCVHANGUP needs CAP_SYS_ADMIN";
  ASSERT_TRUE(lost) << "TIOCVHANGUP failed: errno " << vhangupErrno_;
  EXPECT_FALSE(status);
  EXPECT_EQ(status.error, kHungUpWhileReading);
  EXPECT_EQ(received, "AB");
  EXPECT_LT(clock.tickMs() - start, kLongTotalMs) << "the read waited for its time-out";
}

TEST_P(HangUpTest, AGoneLineFailsEveryCallInsteadOfReadingNothing) {
  SteppingClock clock;
  platform::process::ScopedClock installed(clock);
  if (!loseLine(GetParam())) {
    if (vhangupErrno_ == EPERM) GTEST_SKIP() << "TIOCVHANGUP needs CAP_SYS_ADMIN";
    FAIL() << "TIOCVHANGUP failed: errno " << vhangupErrno_;
  }
  const Timeouts returnAtOnce{kMaxDword, 0, 0, 0, 0};
  const Timeouts waitLong{0, 0, kLongTotalMs, 0, 0};
  for (const Timeouts& timeouts : {returnAtOnce, waitLong}) {
    const std::uint64_t start = clock.tickMs();
    ASSERT_TRUE(port_.setTimeouts(timeouts));
    std::string received;
    const Status status = port_.read(4, received);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error, kHungUpWhileReading);
    EXPECT_EQ(received, "");
    EXPECT_LT(clock.tickMs() - start, kLongTotalMs) << "the read waited for its time-out";
  }
  std::size_t written = 0;
  const Status sent = port_.write("GET/M/WI11\r\n", written);
  EXPECT_FALSE(sent);
  EXPECT_EQ(sent.error, "COM1: the line was hung up (peer gone or adapter unplugged) while writing");
}

INSTANTIATE_TEST_SUITE_P(LineLosses, HangUpTest, ::testing::Values(LineLoss::PeerClosed, LineLoss::AdapterUnplugged),
                         [](const auto& info) {
                           return info.param == LineLoss::PeerClosed ? std::string("PeerClosed")
                                                                     : std::string("AdapterUnplugged");
                         });

}  // namespace
}  // namespace platform::serial
