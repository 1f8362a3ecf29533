#include "platform/serial/DeviceAccess.h"

#include "platform/process/Clock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::serial {

namespace {

// With a test clock, real time only lets other threads act; virtual time moves in steps.
constexpr int kTestClockRealPollMs = 1;
constexpr std::uint64_t kTestClockStepMs = 50;
// Long waits on the real clock are split so a clock swapped in meanwhile is noticed.
constexpr std::uint64_t kRealClockSliceMs = 1000;

bool usesRealClock() { return dynamic_cast<platform::process::RealClock*>(&platform::process::clock()) != nullptr; }

}  // namespace

LockedDevice openLocked(const std::string& device) {
  LockedDevice result;
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.busy = errno == EBUSY;
    result.error = result.busy ? "in use by another program" : "cannot open " + device + ": " + std::strerror(errno);
    return result;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    result.busy = err == EWOULDBLOCK;
    result.error = result.busy ? "in use by another program" : "cannot lock " + device + ": " + std::strerror(err);
    return result;
  }
  result.fd = fd;
  return result;
}

int waitForDevice(int fd, short events, std::optional<std::uint64_t> waitMs) {
  auto& clock = platform::process::clock();
  const std::uint64_t start = clock.tickMs();
  for (;;) {
    std::optional<std::uint64_t> left;
    if (waitMs) {
      const std::uint64_t spent = clock.tickMs() - start;
      if (spent >= *waitMs) return 0;
      left = *waitMs - spent;
    }
    const bool real = usesRealClock();
    int pollMs = kTestClockRealPollMs;
    if (real) pollMs = static_cast<int>(std::min(left.value_or(kRealClockSliceMs), kRealClockSliceMs));
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, pollMs);
    if (n > 0) return p.revents;
    if (n < 0 && errno != EINTR) return -1;
    if (!real && n == 0) clock.sleepMs(static_cast<std::uint32_t>(std::min(left.value_or(kTestClockStepMs), kTestClockStepMs)));
  }
}

}  // namespace platform::serial
