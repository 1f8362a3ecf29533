#pragma once
// How a profile change waits while another program holds the file's lock. A thread waits up
// to FileLock's bound by default. A thread that serves windows must not stand still that long
// without a Cancel, so for as long as it serves them it installs a wait of its own (platform/ui
// installs one for the window's thread): handed the file and the wait for its lock, it runs
// that wait with a cancel check and shows it meanwhile. A cancelled wait takes no lock, and the
// change is not made.

#include <functional>
#include <string>

namespace platform::profile {

// Waits for the lock, asking cancelled between tries (true ends the wait, the lock not taken).
using WaitForLock = std::function<void(const std::function<bool()>& cancelled)>;
// file: the profile file waited for (a path, UTF-8 or the disk's bytes).
using LockWait = std::function<void(const std::string& file, const WaitForLock& wait)>;

// The calling thread's wait; null when it has none.
const LockWait* thisThreadsLockWait();

// Installs wait for the calling thread while the object lives (the one before it after). A
// thread may keep one until it ends (a thread_local): it goes with the thread in any order.
class ScopedLockWait {
 public:
  explicit ScopedLockWait(LockWait wait);
  ~ScopedLockWait();
  ScopedLockWait(const ScopedLockWait&) = delete;
  ScopedLockWait& operator=(const ScopedLockWait&) = delete;

 private:
  const LockWait wait_;
  const LockWait* const before_;
};

}  // namespace platform::profile
