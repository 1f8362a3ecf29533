#pragma once
// A child process its starter watches: started from an argument vector without a shell,
// held by a pidfd so that ending it can never hit another process that got its id, and
// reaped by a watcher thread, which reports the end. A child that starts children of its own
// that must not outlive it (pppd and its connect script) is started in a process group of its
// own, and its end reaches the whole group.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::process {

class WatchedChild {
 public:
  // Called once on the watcher thread after the child ended and was reaped.
  using EndHandler = std::function<void()>;
  // Group::Own: the child leads a new process group that its children join; Group::Caller: it
  // stays in the caller's.
  enum class Group { Caller, Own };

  // args[0] is the program: a name without a slash is looked for in the current folder,
  // then along PATH. nullptr on failure, with errorCode (an errno value) set.
  static std::shared_ptr<WatchedChild> start(const std::vector<std::string>& args, EndHandler onEnd,
                                             int& errorCode, Group group = Group::Caller);
  ~WatchedChild();
  WatchedChild(const WatchedChild&) = delete;
  WatchedChild& operator=(const WatchedChild&) = delete;

  pid_t pid() const { return pid_; }
  bool ended() const;
  // The wait status once ended.
  int status() const;
  // SIGKILL while the child is not reaped yet (to its group, when it has its own); nothing
  // afterwards.
  void kill();
  // SIGTERM, up to graceMs for the child (and, with a group of its own, every process of the
  // group) to end by itself, then SIGKILL (EndProcess.h); true when it ended without the SIGKILL.
  bool end(std::uint32_t graceMs);

 private:
  WatchedChild(pid_t pid, int pidfd, Group group) : pid_(pid), group_(group), pidfd_(pidfd) {}
  static void watch(const std::shared_ptr<WatchedChild>& child, EndHandler onEnd);

  const pid_t pid_;
  const Group group_;
  mutable std::mutex mutex_;
  int pidfd_;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace platform::process
