#include "platform/profile/LockWait.h"

#include "platform/process/InstalledHooks.h"

#include <type_traits>
#include <utility>

namespace platform::profile {

// The wait is kept in platform/process: one per thread for the whole process, whichever
// module installs or reads it.
static_assert(std::is_same_v<LockWait, process::hooks::ProfileLockWait>);

const LockWait* thisThreadsLockWait() { return process::hooks::profileLockWait(); }

ScopedLockWait::ScopedLockWait(LockWait wait)
    : wait_(std::move(wait)), before_(std::exchange(process::hooks::profileLockWait(), wait_ ? &wait_ : nullptr)) {}

ScopedLockWait::~ScopedLockWait() { process::hooks::profileLockWait() = before_; }

}  // namespace platform::profile
