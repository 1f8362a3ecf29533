#pragma once
// The watchdog notice: worker threads announce their start and end, and long conversions
// their progress, to a supervisor of the same process. The supervisor listens on the
// datagram socket "Watchdog_<pid>" in the suite's run-time folder; each notice is one
// datagram of 272 bytes, little-endian:
//
//   kind (u32: 0 started, 1 ended, 2 keep-alive), thread id (u32), flag (u32: 1 in a start
//   notice), name (260 bytes, zero-terminated, empty when none is given).
//
// Without a listener a notice is skipped at once; a listener that does not take it is
// given up after 2000 ms.

#include <cstddef>
#include <cstdint>
#include <string>

enum WatchdogNoticeKind : std::uint32_t {
  kWatchdogThreadStarted = 0,
  kWatchdogThreadEnded = 1,
  kWatchdogKeepAlive = 2,
};

inline constexpr std::size_t kWatchdogRecordBytes = 268;
inline constexpr std::size_t kWatchdogNameBytes = 260;
inline constexpr std::size_t kWatchdogNoticeBytes = 4 + kWatchdogRecordBytes;

class CWatchdogNotifier {
 public:
  // Sends one notice; its result is not used by the library, but tells tests whether the
  // datagram left.
  static bool Send(std::uint32_t kind, std::uint32_t threadId, std::uint32_t flag, const char* name);
  // Where this process's supervisor listens ("" when there is no private run-time folder).
  static std::string SocketPath();
};

// The system's id of the calling thread.
std::uint32_t CurrentThreadId();
