#include "platform/process/WatchedChild.h"

#include "platform/process/EndProcess.h"
#include "platform/process/Launch.h"
#include "platform/process/Pidfd.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace platform::process {

namespace {

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// As the system's process start looked: the program as given when it names a folder, else
// the current folder first, then each folder of PATH.
std::string resolveProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  if (isExecutableFile(program)) return "./" + program;
  return findOnPath(program);
}

}  // namespace

std::shared_ptr<WatchedChild> WatchedChild::start(const std::vector<std::string>& args, EndHandler onEnd,
                                                  int& errorCode, Group group) {
  errorCode = 0;
  if (args.empty() || args[0].empty()) {
    errorCode = ENOENT;
    return nullptr;
  }
  const std::string program = resolveProgram(args[0]);
  if (program.empty()) {
    errorCode = ENOENT;
    return nullptr;
  }
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // Descriptors the caller left inheritable (ports, locks) stay with the caller.
  ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  if (group == Group::Own) {
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    errorCode = rc;
    return nullptr;
  }
  const int pidfd = ::pidfd_open(pid, 0);
  std::shared_ptr<WatchedChild> child(new WatchedChild(pid, pidfd, group));
  watch(child, std::move(onEnd));
  return child;
}

void WatchedChild::watch(const std::shared_ptr<WatchedChild>& child, EndHandler onEnd) {
  // The watcher holds the child, so a caller that lets it go leaves no zombie.
  std::thread([child, onEnd = std::move(onEnd)] {
    int status = 0;
    while (::waitpid(child->pid_, &status, 0) < 0 && errno == EINTR) {
    }
    {
      std::lock_guard<std::mutex> lock(child->mutex_);
      child->ended_ = true;
      child->status_ = status;
      if (child->pidfd_ >= 0) ::close(child->pidfd_);
      child->pidfd_ = -1;
    }
    if (onEnd) onEnd();
  }).detach();
}

WatchedChild::~WatchedChild() = default;

bool WatchedChild::ended() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ended_;
}

int WatchedChild::status() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

void WatchedChild::kill() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ended_) return;
  // Unreaped, the child still holds its id, and with it the group's.
  if (group_ == Group::Own)
    ::kill(-pid_, SIGKILL);
  else if (pidfd_ >= 0)
    ::pidfd_send_signal(pidfd_, SIGKILL, nullptr, 0);
  else
    ::kill(pid_, SIGKILL);  // not reaped yet, so the id is still this child's
}

bool WatchedChild::end(std::uint32_t graceMs) {
  int pidfd = -1;
  {
    // A copy of the descriptor, which the watcher closes once it reaped the child.
    std::lock_guard<std::mutex> lock(mutex_);
    if (ended_) return true;
    if (pidfd_ >= 0) pidfd = ::fcntl(pidfd_, F_DUPFD_CLOEXEC, 0);
  }
  if (pidfd < 0) {
    kill();
    return false;
  }
  const bool byItself = group_ == Group::Own ? endProcessGroup(pidfd, pid_, graceMs) : endProcess(pidfd, graceMs);
  ::close(pidfd);
  return byItself;
}

}  // namespace platform::process
