#pragma once
// Every wait, pause, time-out and "now" of the suite goes through these, so tests can
// run real sequences in milliseconds and pin the dates written into files.
//
// The process has one current clock (the real one unless a test installs another).
// ManualClock is the test clock: now() is what the test set; tickMs() advances only when
// someone sleeps or a wait times out, by exactly the time asked for.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform::process {

class Clock {
 public:
  virtual ~Clock() = default;
  // Wall time (UTC).
  virtual std::chrono::system_clock::time_point now() = 0;
  // Milliseconds since an arbitrary start, never going back (GetTickCount).
  virtual std::uint64_t tickMs() = 0;
  virtual void sleepMs(std::uint32_t ms) = 0;
  // Waits until ready() holds or timeoutMs passes on this clock; the lock is held when
  // ready() is called and on return. Returns ready().
  virtual bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                       std::uint32_t timeoutMs, const std::function<bool()>& ready) = 0;
};

// The process's clock.
Clock& clock();
// Installs another clock (nullptr restores the real one). The caller keeps ownership.
void setClock(Clock* clock);

class RealClock : public Clock {
 public:
  std::chrono::system_clock::time_point now() override;
  std::uint64_t tickMs() override;
  void sleepMs(std::uint32_t ms) override;
  bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::uint32_t timeoutMs,
               const std::function<bool()>& ready) override;
};

// Virtual time for tests. A wait that is not satisfied within a short real grace period
// (so other threads can still act) advances the tick by its time-out and returns.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::chrono::system_clock::time_point start = {});
  std::chrono::system_clock::time_point now() override;
  std::uint64_t tickMs() override;
  void sleepMs(std::uint32_t ms) override;
  bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, std::uint32_t timeoutMs,
               const std::function<bool()>& ready) override;

  void setNow(std::chrono::system_clock::time_point t);
  void advanceMs(std::uint64_t ms);  // moves both now() and tickMs()

 private:
  std::mutex mutex_;
  std::chrono::system_clock::time_point now_;
  std::uint64_t tick_ = 0;
};

// Installs a clock for the lifetime of the guard.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) { setClock(&clock); }
  ~ScopedClock() { setClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace platform::process
