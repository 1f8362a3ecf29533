#include "platform/profile/LockWait.h"

#include <utility>

namespace platform::profile {

namespace {

thread_local LockWait installed;

}  // namespace

const LockWait& thisThreadsLockWait() { return installed; }

ScopedLockWait::ScopedLockWait(LockWait wait) : before_(std::exchange(installed, std::move(wait))) {}

ScopedLockWait::~ScopedLockWait() { installed = std::move(before_); }

}  // namespace platform::profile
