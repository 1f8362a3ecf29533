/*
 * Takes a profile file's lock, waiting up to the bound or, on a thread with a wait installed,
 * through that wait, which ScopedLockWait keeps in a per-thread pointer for its own lifetime.
 */
#include "platform/profile/LockWait.h"

#include "platform/process/InstalledHooks.h"

#include <cerrno>
#include <type_traits>
#include <utility>

namespace platform::profile {

// The wait is kept in platform/process: one per thread for the whole process, whichever
// module installs or reads it.
static_assert(std::is_same_v<LockWait, process::hooks::ProfileLockWait>);

const LockWait* thisThreadsLockWait() { return process::hooks::profileLockWait(); }

void lockAsThisThreadWaits(std::optional<fs::FileLock>& lock, const std::string& lockPath, unsigned mode,
                           const std::string& file, std::chrono::milliseconds bound) {
  const LockWait* threadsWait = thisThreadsLockWait();
  if (threadsWait == nullptr) {
    lock.emplace(lockPath, mode, bound);
    return;
  }
  lock.emplace(lockPath, mode, std::chrono::milliseconds::zero());
  // Only ETIMEDOUT leads to the thread's own wait; any other failure stays in lock for the caller
  // to report.
  if (lock->locked() || lock->errorNumber() != ETIMEDOUT) return;
  (*threadsWait)(file, [&](const std::function<bool()>& check) {
    lock.reset();
    lock.emplace(lockPath, mode, bound, check);
  });
}

// wait_ is declared before before_, so it is filled before its address is published; an empty wait
// installs null, which selects the plain bounded wait.
ScopedLockWait::ScopedLockWait(LockWait wait)
    : wait_(std::move(wait)), before_(std::exchange(process::hooks::profileLockWait(), wait_ ? &wait_ : nullptr)) {}

ScopedLockWait::~ScopedLockWait() { process::hooks::profileLockWait() = before_; }

}  // namespace platform::profile
