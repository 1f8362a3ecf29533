#pragma once
// A test clock whose time-outs the test can hold. A test that makes a peer fall silent and
// then acts on the window's thread (a Cancel) holds the time-outs from the silence on: while
// held, sleeps and waits of every thread but the one that made the clock (the test's, which
// serves the windows) stand still in real time, so a loaded machine that is slow to run the
// test's thread cannot let a worker race through its time-outs meanwhile. A hold lasts until
// released, or kHoldBoundMs in real time at most. Otherwise it is a ManualClock.

#include "platform/process/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace platform::process {

class HoldableClock : public ManualClock {
 public:
  static constexpr std::uint32_t kHoldBoundMs = 10000;

  HoldableClock();
  void sleepMs(std::uint32_t ms) override;
  bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::uint32_t timeoutMs,
               const std::function<bool()>& ready) override;

  // Holds the time-outs; returns the tick at the hold.
  std::uint64_t holdTimeOuts();
  void releaseTimeOuts();

 private:
  // While a hold applies to this thread, waits in real time a slice at a time; wait(slice)
  // waits one slice and answers true to end at once.
  void standStillWhileHeld(const std::function<bool(std::chrono::milliseconds)>& wait);

  const std::thread::id owner_;
  std::atomic<std::int64_t> heldUntilNs_{0};  // on the steady clock; 0: not held
};

}  // namespace platform::process
