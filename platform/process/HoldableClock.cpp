/*
 * Adds a real-time hold in front of the manual clock's sleeps and waits. The hold is one atomic
 * deadline that waiting threads poll in short slices; once it is cleared or passed, they go on to
 * the manual clock with their whole time-out still ahead.
 */
#include "platform/process/HoldableClock.h"

namespace platform::process {

namespace {

// How often a held wait looks whether its hold has ended.
constexpr std::chrono::milliseconds kHoldSlice{2};

std::int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

HoldableClock::HoldableClock() : owner_(std::this_thread::get_id()) {}

void HoldableClock::sleepMs(std::uint32_t ms) {
  standStillWhileHeld([](std::chrono::milliseconds slice) {
    std::this_thread::sleep_for(slice);
    return false;
  });
  ManualClock::sleepMs(ms);
}

bool HoldableClock::waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::uint32_t timeoutMs,
                            const std::function<bool()>& ready) {
  bool satisfied = false;
  // A condition met during the hold ends the wait here, without moving the manual time.
  standStillWhileHeld([&](std::chrono::milliseconds slice) { return satisfied = cv.wait_for(lock, slice, ready); });
  return satisfied || ManualClock::waitFor(cv, lock, timeoutMs, ready);
}

std::uint64_t HoldableClock::holdTimeOuts() {
  heldUntilNs_.store(steadyNs() + std::chrono::nanoseconds(std::chrono::milliseconds(kHoldBoundMs)).count());
  return tickMs();
}

void HoldableClock::releaseTimeOuts() { heldUntilNs_.store(0); }

void HoldableClock::standStillWhileHeld(const std::function<bool(std::chrono::milliseconds)>& wait) {
  // The owner must never stand still, since it is the thread that acts during the hold.
  if (std::this_thread::get_id() == owner_) return;
  for (;;) {
    // Read afresh for each slice, so a release or a renewed hold reaches threads already waiting.
    const std::int64_t until = heldUntilNs_.load();
    if (until == 0 || steadyNs() >= until || wait(kHoldSlice)) return;
  }
}

}  // namespace platform::process
