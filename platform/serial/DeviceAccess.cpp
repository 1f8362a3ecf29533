#include "platform/serial/DeviceAccess.h"

#include "platform/process/Clock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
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

bool isCharacterDevice(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

LockedDevice openLocked(const std::string& device) {
  LockedDevice result;
  // Checked before opening, so a FIFO or a file is never opened (or written) as a port.
  if (!isCharacterDevice(device)) {
    result.error = device + " is not a serial device";
    return result;
  }
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.busy = errno == EBUSY;
    result.error = result.busy ? "in use by another program" : "cannot open " + device + ": " + std::strerror(errno);
    return result;
  }
  // The path may have been replaced since the check; the descriptor is what counts.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !::isatty(fd)) {
    ::close(fd);
    result.error = device + " is not a serial device";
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

bool lineHungUp(int fd) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int n = ::poll(&p, 1, 0);
    if (n > 0) return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    if (n == 0 || errno != EINTR) return false;
  }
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
