/*
 * Gives the process one replaceable source of time, in a real and a manual form. Callers fetch the
 * current clock through an atomic pointer, where null stands for the real one, then sleep or wait
 * on it. The manual form keeps a wall time and a tick under one mutex: sleeps and timed-out waits
 * move both together, while setting the wall time leaves the tick alone.
 */
#include "platform/process/Clock.h"

#include <atomic>
#include <ctime>
#include <thread>

namespace platform::process {

namespace {

// Built on first use, so code that runs during static initialisation can already ask for the time.
RealClock& realClock() {
  static RealClock real;
  return real;
}

std::atomic<Clock*> installedClock{nullptr};

// A manual clock still lets other threads act for this long in real time before it
// declares a wait timed out; long enough for a worker to answer, short enough that a
// test full of time-outs stays fast.
constexpr std::uint32_t kManualGraceMs = 50;
constexpr std::uint32_t kWaitForEver = 0xFFFFFFFFu;

}  // namespace

Clock& clock() {
  Clock* installed = installedClock.load(std::memory_order_acquire);
  return installed ? *installed : realClock();
}

// The release store pairs with the acquire load in clock(): a thread that sees the new pointer
// also sees the object as it was built.
void setClock(Clock* clock) { installedClock.store(clock, std::memory_order_release); }

std::chrono::system_clock::time_point RealClock::now() { return std::chrono::system_clock::now(); }

std::uint64_t RealClock::tickMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // 2 s and 345678901 ns give 2345: the part below a millisecond is dropped.
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

void RealClock::sleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool RealClock::waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::uint32_t timeoutMs,
                        const std::function<bool()>& ready) {
  if (timeoutMs == kWaitForEver) {
    cv.wait(lock, ready);
    return true;
  }
  return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

ManualClock::ManualClock(std::chrono::system_clock::time_point start) : now_(start) {}

std::chrono::system_clock::time_point ManualClock::now() {
  std::lock_guard<std::mutex> guard(mutex_);
  return now_;
}

std::uint64_t ManualClock::tickMs() {
  std::lock_guard<std::mutex> guard(mutex_);
  return tick_;
}

void ManualClock::sleepMs(std::uint32_t ms) { advanceMs(ms); }

bool ManualClock::waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::uint32_t timeoutMs,
                          const std::function<bool()>& ready) {
  if (timeoutMs == kWaitForEver) {
    cv.wait(lock, ready);
    return true;
  }
  if (ready()) return true;
  // A time-out of 20 waits at most 20 ms of real time, one of 5000 only 50, yet the tick then
  // moves by the full 5000. A time-out of 0 just polls.
  const std::uint32_t grace = timeoutMs < kManualGraceMs ? timeoutMs : kManualGraceMs;
  if (grace > 0 && cv.wait_for(lock, std::chrono::milliseconds(grace), ready)) return true;
  advanceMs(timeoutMs);
  return ready();
}

void ManualClock::setNow(std::chrono::system_clock::time_point t) {
  std::lock_guard<std::mutex> guard(mutex_);
  now_ = t;
}

void ManualClock::advanceMs(std::uint64_t ms) {
  std::lock_guard<std::mutex> guard(mutex_);
  now_ += std::chrono::milliseconds(ms);
  tick_ += ms;
}

}  // namespace platform::process
