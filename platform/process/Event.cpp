/*
 * Keeps one flag under a mutex and wakes waiters through a condition variable. A successful wait
 * in auto-reset mode clears the flag before it unlocks, so no second waiter can take the same
 * signal.
 */
#include "platform/process/Event.h"

#include "platform/process/Clock.h"

namespace platform::process {

Event::Event(bool manualReset, bool initiallySet) : manualReset_(manualReset), set_(initiallySet) {}

// The flag outlasts the call: with nobody waiting, the next wait returns at once. Setting it twice
// before that still releases one auto-reset waiter.
void Event::set() {
  std::lock_guard<std::mutex> guard(mutex_);
  set_ = true;
  if (manualReset_)
    cv_.notify_all();
  else
    cv_.notify_one();
}

void Event::reset() {
  std::lock_guard<std::mutex> guard(mutex_);
  set_ = false;
}

bool Event::wait(std::uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto isSetNow = [this] { return set_; };
  bool signalled;
  if (timeoutMs == kInfinite) {
    cv_.wait(lock, isSetNow);
    signalled = true;
  } else {
    signalled = clock().waitFor(cv_, lock, timeoutMs, isSetNow);
  }
  // An auto-reset event releases exactly one waiter: the one that saw it set clears it.
  if (signalled && !manualReset_) set_ = false;
  return signalled;
}

bool Event::isSet() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return set_;
}

}  // namespace platform::process
