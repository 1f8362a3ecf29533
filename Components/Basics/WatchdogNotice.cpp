/*
 * Sends one fixed-size datagram per call to a Unix socket whose path is built from the run-time
 * folder and the process id. Send opens and closes its own socket, so no descriptor stays open
 * between calls and calls need no order.
 */
#include "Components/Basics/WatchdogNotice.h"

#include "Components/Basics/LittleEndian.h"
#include "platform/process/NamedLock.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int kSendTimeoutMs = 2000;

}  // namespace

std::uint32_t CurrentThreadId() { return static_cast<std::uint32_t>(::gettid()); }

std::string CWatchdogNotifier::SocketPath() {
  const std::string folder = platform::process::runtimeFolder();
  if (folder.empty()) return {};
  return folder + "/Watchdog_" + std::to_string(static_cast<long>(::getpid()));
}

bool CWatchdogNotifier::Send(std::uint32_t kind, std::uint32_t threadId, std::uint32_t flag, const char* name) {
  const std::string path = SocketPath();
  sockaddr_un address{};
  // The copy below takes size() + 1 bytes, so a path as long as sun_path is refused too: its
  // terminating zero would not fit.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  unsigned char notice[kWatchdogNoticeBytes] = {0};
  basics::le::putU32(notice, kind);
  basics::le::putU32(notice + 4, threadId);
  basics::le::putU32(notice + 8, flag);
  // The buffer starts zeroed and at most 259 bytes are copied, so a longer name is cut but stays
  // zero-terminated.
  if (name) std::strncpy(reinterpret_cast<char*>(notice + 12), name, kWatchdogNameBytes - 1);

  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Splits the limit into seconds and microseconds: 2000 ms gives 2 and 0.
  timeval timeout{kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  // A missing socket (ENOENT) or one nobody reads any more (ECONNREFUSED) fails at once.
  const ssize_t sent = ::sendto(fd, notice, sizeof notice, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
                                sizeof address);
  ::close(fd);
  return sent == static_cast<ssize_t>(sizeof notice);
}
