#pragma once
// Another program holding the string pool's lock, as an editor stopped half-way through a
// save holds it: a child process that takes the lock beside the pool file and keeps it until
// the holder goes (the child is then killed and collected).

#include "platform/profile/LockedFile.h"

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace format::test {

class PoolLockHolder {
 public:
  explicit PoolLockHolder(const std::string& poolPath) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      platform::profile::ProfileLock lock(poolPath);
      const char held = lock.locked() ? 'y' : 'n';
      [[maybe_unused]] const ssize_t written = ::write(ready[1], &held, 1);
      ::pause();
      ::_exit(0);
    }
    char held = 0;
    holds_ = child_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~PoolLockHolder() { release(); }
  PoolLockHolder(const PoolLockHolder&) = delete;
  PoolLockHolder& operator=(const PoolLockHolder&) = delete;

  bool holds() const { return holds_; }
  void release() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
    holds_ = false;
  }

 private:
  pid_t child_ = -1;
  bool holds_ = false;
};

}  // namespace format::test
