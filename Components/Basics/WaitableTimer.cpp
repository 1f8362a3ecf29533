/*
 * Implements a timer that threads wait on through a condition variable. Arming turns a relative or
 * absolute due time into a tick of the process clock; Wait sleeps towards that tick and rechecks
 * the state whenever the generation counter moves. The object's mutex_ protects which Timer it
 * holds, while the Timer's own mutex protects the schedule. Methods work on a shared copy of the
 * pointer, so a Timer outlives a Close that happens during a wait.
 */
#include "Components/Basics/WaitableTimer.h"

#include "Components/Basics/SystemTime.h"
#include "platform/process/Clock.h"
#include "platform/process/Event.h"

#include <chrono>
#include <condition_variable>

namespace {

// 100-ns units between 1601-01-01 (file time) and 1970-01-01.
constexpr std::int64_t kFileTimeOf1970 = 116444736000000000LL;

// Counts years from March so that a leap day falls at the year's end. 1970-01-01 becomes year
// 1969, era 4, year of era 369, day of year 306, and 584388 + 135080 - 719468 gives day 0.
std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t nowAsFileTime() {
  const auto since1970 = platform::process::clock().now().time_since_epoch();
  return kFileTimeOf1970 + std::chrono::duration_cast<std::chrono::microseconds>(since1970).count() * 10;
}

}  // namespace

struct CWaitableTimer::Timer {
  std::mutex mutex;
  std::condition_variable changed;
  bool armed = false;
  bool closed = false;
  std::uint64_t dueTick = 0;
  std::uint32_t periodMs = 0;
  // Raised by arming, cancelling, closing and waking; a waiter compares it with the value it saw
  // under the lock, so it misses no change.
  std::uint64_t generation = 0;
};

CWaitableTimer::CWaitableTimer(CWaitableTimer& other) {
  std::lock_guard<std::mutex> guard(other.mutex_);
  timer_ = std::move(other.timer_);
}

CWaitableTimer& CWaitableTimer::operator=(CWaitableTimer& other) {
  if (this == &other) return *this;
  // Close locks mutex_ itself, so it must run before both mutexes are taken here.
  Close();
  std::scoped_lock guard(mutex_, other.mutex_);
  timer_ = std::move(other.timer_);
  return *this;
}

CWaitableTimer::~CWaitableTimer() { Close(); }

int CWaitableTimer::Create(bool /*manualReset*/) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!timer_) timer_ = std::make_shared<Timer>();
  return 1;
}

void CWaitableTimer::Close() {
  std::shared_ptr<Timer> timer;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    timer = std::move(timer_);
  }
  if (!timer) return;
  std::lock_guard<std::mutex> lock(timer->mutex);
  timer->armed = false;
  timer->closed = true;
  ++timer->generation;
  timer->changed.notify_all();
}

std::shared_ptr<CWaitableTimer::Timer> CWaitableTimer::handle() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return timer_;
}

CWaitableTimer::Timer* CWaitableTimer::GetHandle() const { return handle().get(); }

void CWaitableTimer::SetWait(std::uint32_t periodMs, std::int64_t dueTime) {
  const auto timer = handle();
  if (!timer) return;
  std::lock_guard<std::mutex> lock(timer->mutex);
  const std::uint64_t now = platform::process::clock().tickMs();
  // Both forms end as milliseconds: -15000000 gives 1500, while 0 or an absolute time already past
  // gives a negative delay that is raised to 0.
  std::int64_t delayMs = dueTime < 0 ? -(dueTime / 10000) : (dueTime - nowAsFileTime()) / 10000;
  if (delayMs < 0) delayMs = 0;
  timer->dueTick = now + static_cast<std::uint64_t>(delayMs);
  timer->periodMs = periodMs;
  timer->armed = true;
  ++timer->generation;
  timer->changed.notify_all();
}

void CWaitableTimer::CancelWait() {
  const auto timer = handle();
  if (!timer) return;
  std::lock_guard<std::mutex> lock(timer->mutex);
  timer->armed = false;
  ++timer->generation;
  timer->changed.notify_all();
}

void CWaitableTimer::Wake() const {
  const auto timer = handle();
  if (!timer) return;
  std::lock_guard<std::mutex> lock(timer->mutex);
  ++timer->generation;
  timer->changed.notify_all();
}

CWaitableTimer::WaitResult CWaitableTimer::Wait(const std::function<bool()>& stop) const {
  const auto timer = handle();
  if (!timer) return WaitResult::Closed;
  auto& clock = platform::process::clock();
  std::unique_lock<std::mutex> lock(timer->mutex);
  for (;;) {
    // stop runs with the timer's mutex held, so it must not call SetWait, CancelWait, Wake or
    // Close on the same timer.
    if (stop()) return WaitResult::Stopped;
    if (timer->closed) return WaitResult::Closed;
    const std::uint64_t generation = timer->generation;
    const auto changed = [&] { return timer->generation != generation; };
    if (!timer->armed) {
      clock.waitFor(timer->changed, lock, platform::process::kInfinite, changed);
      continue;
    }
    const std::uint64_t now = clock.tickMs();
    if (now >= timer->dueTick) {
      // The next due tick counts from the last one, not from now, so the period does not drift:
      // due at 1000 with period 100, waits made at 1250 expire at once for 1000, 1100 and 1200.
      if (timer->periodMs > 0)
        timer->dueTick += timer->periodMs;
      else
        timer->armed = false;
      return WaitResult::Expired;
    }
    const std::uint64_t left = timer->dueTick - now;
    // A rest beyond 32 bits is waited for in parts; the loop works out the remainder anew.
    clock.waitFor(timer->changed, lock, static_cast<std::uint32_t>(std::min<std::uint64_t>(left, 0xFFFFFFFEu)),
                  changed);
  }
}

std::int64_t CWaitableTimer::Delay2DueTime(std::uint32_t milliseconds) {
  return -static_cast<std::int64_t>(milliseconds) * 10000;
}

std::int64_t CWaitableTimer::DateTime2DueTime(const CSystemTime& utc) {
  SYSTEMTIME time;
  utc.ToSystemTime(time);
  const std::int64_t days = daysFromCivil(time.wYear, time.wMonth, time.wDay);
  // 1970-01-02 00:00:01.500 is day 1 and gives 86401500 ms, which the return scales to units of
  // 100 ns.
  const std::int64_t ms = ((days * 24 + time.wHour) * 60 + time.wMinute) * 60000LL + time.wSecond * 1000LL +
                          time.wMilliseconds;
  return kFileTimeOf1970 + ms * 10000;
}
