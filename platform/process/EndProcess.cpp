#include "platform/process/EndProcess.h"

#include "platform/process/Clock.h"
#include "platform/process/Pidfd.h"

#include <dirent.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace platform::process {

namespace {

constexpr std::uint64_t kPollMs = 20;

bool send(int pidfd, int signal) { return ::pidfd_send_signal(pidfd, signal, nullptr, 0) == 0; }

// A pidfd reads as ready once its process has ended.
bool ended(int pidfd) {
  pollfd ready{pidfd, POLLIN, 0};
  return ::poll(&ready, 1, 0) > 0;
}

// Whether a process of the group still runs. A zombie does not count: an orphan's is for
// its new parent to collect, and one left uncollected holds nothing.
bool groupLeft(pid_t group) {
  if (::kill(-group, 0) != 0 && errno == ESRCH) return false;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return true;
  bool left = false;
  while (const dirent* entry = left ? nullptr : ::readdir(processes)) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid pgrp ...": the name may hold anything, so fields count from its end.
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos) continue;
    std::istringstream fields(line.substr(end + 1));
    char state = 0;
    long parent = 0, processGroup = 0;
    if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z') left = true;
  }
  ::closedir(processes);
  return left;
}

// Waits on the process's clock until over() holds or graceMs has passed; over() at the end.
bool waitUntil(const std::function<bool()>& over, std::uint32_t graceMs) {
  Clock& waiting = clock();
  const std::uint64_t started = waiting.tickMs();
  for (;;) {
    if (over()) return true;
    const std::uint64_t waited = waiting.tickMs() - started;
    if (waited >= graceMs) return false;
    waiting.sleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(kPollMs, graceMs - waited)));
  }
}

}  // namespace

bool endProcess(int pidfd, std::uint32_t graceMs) {
  if (ended(pidfd) || (!send(pidfd, SIGTERM) && errno == ESRCH)) return true;
  if (waitUntil([pidfd] { return ended(pidfd); }, graceMs)) return true;
  send(pidfd, SIGKILL);
  return false;
}

bool endProcessGroup(int pidfd, pid_t group, std::uint32_t graceMs) {
  // While the group has a process its id is no other's, so signalling it by id hits only it.
  const auto over = [pidfd, group] { return (pidfd < 0 || ended(pidfd)) && !groupLeft(group); };
  if (over() || (::kill(-group, SIGTERM) != 0 && errno == ESRCH)) return true;
  if (waitUntil(over, graceMs)) return true;
  ::kill(-group, SIGKILL);
  return false;
}

}  // namespace platform::process
