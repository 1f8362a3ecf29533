#pragma once
// How a profile change waits while another program holds the file's lock. A thread waits up
// to FileLock's bound by default. A thread that serves windows must not stand still that long
// without a Cancel, so for as long as it serves them it installs a wait of its own (platform/ui
// installs one for the window's thread): handed the file and the wait for its lock, it runs
// that wait with a cancel check and shows it meanwhile. A cancelled wait takes no lock, and the
// change is not made.

#include "platform/fs/FileLock.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform::profile {

// Waits for the lock, asking cancelled between tries (true ends the wait, the lock not taken).
using WaitForLock = std::function<void(const std::function<bool()>& cancelled)>;
// file: the profile file waited for (a path, UTF-8 or the disk's bytes).
using LockWait = std::function<void(const std::string& file, const WaitForLock& wait)>;

// The calling thread's wait; null when it has none.
const LockWait* thisThreadsLockWait();

// Takes the lock at lockPath (made with mode), which guards file, into lock: at once when
// nobody holds it; else the way this thread waits, named by file, or up to bound for a thread
// without a wait of its own. Every shared file of the profiles (INI files, registry hives)
// takes its lock so.
void lockAsThisThreadWaits(std::optional<fs::FileLock>& lock, const std::string& lockPath, unsigned mode,
                           const std::string& file, std::chrono::milliseconds bound = fs::FileLock::kDefaultBound);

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
