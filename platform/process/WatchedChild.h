#pragma once
// A child process its starter watches: started from an argument vector without a shell,
// held by a pidfd so that ending it can never hit another process that got its id, and
// reaped by a watcher thread, which reports the end.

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

  // args[0] is the program: a name without a slash is looked for in the current folder,
  // then along PATH. nullptr on failure, with errorCode (an errno value) set.
  static std::shared_ptr<WatchedChild> start(const std::vector<std::string>& args, EndHandler onEnd,
                                             int& errorCode);
  ~WatchedChild();
  WatchedChild(const WatchedChild&) = delete;
  WatchedChild& operator=(const WatchedChild&) = delete;

  pid_t pid() const { return pid_; }
  bool ended() const;
  // The wait status once ended.
  int status() const;
  // SIGKILL while the child is not reaped yet; nothing afterwards.
  void kill();
  // SIGTERM, up to graceMs for the child to end by itself, then SIGKILL (EndProcess.h);
  // true when it ended without the SIGKILL.
  bool end(std::uint32_t graceMs);

 private:
  WatchedChild(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
  static void watch(const std::shared_ptr<WatchedChild>& child, EndHandler onEnd);

  const pid_t pid_;
  mutable std::mutex mutex_;
  int pidfd_;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace platform::process
