#include "platform/process/EndProcess.h"

#include "platform/process/Clock.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace platform::process {

namespace {

constexpr std::uint64_t kPollMs = 20;

bool send(int pidfd, int signal) { return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0; }

// A pidfd reads as ready once its process has ended.
bool ended(int pidfd) {
  pollfd ready{pidfd, POLLIN, 0};
  return ::poll(&ready, 1, 0) > 0;
}

}  // namespace

bool endProcess(int pidfd, std::uint32_t graceMs) {
  if (ended(pidfd) || (!send(pidfd, SIGTERM) && errno == ESRCH)) return true;
  Clock& waiting = clock();
  const std::uint64_t started = waiting.tickMs();
  for (;;) {
    if (ended(pidfd)) return true;
    const std::uint64_t waited = waiting.tickMs() - started;
    if (waited >= graceMs) break;
    waiting.sleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(kPollMs, graceMs - waited)));
  }
  send(pidfd, SIGKILL);
  return false;
}

}  // namespace platform::process
