/*
 * Keeps one clock offset for the process behind a mutex and computes the differences between times
 * that it and the local-time query need. SetDeltaUTCTimeFromReference passes its result through
 * SetDeltaUTCTime, so the one-day limit holds for it too.
 */
#include "Components/Basics/DeltaUTCTime.h"

#include "Components/Basics/AutomationDate.h"
#include "platform/process/Clock.h"

#include <cmath>
#include <mutex>

namespace {

constexpr double kMaxOffsetSeconds = 86400.0;

struct DeltaUTCTime {
  std::mutex mutex;
  double seconds = 0.0;
};

DeltaUTCTime& delta() {
  static DeltaUTCTime instance;
  return instance;
}

// Whole days and milliseconds of the day are subtracted apart: from 23:59:59 to 00:00:01 the next
// day is 86400 - 86398 = 2 seconds.
double secondsBetween(const mjd::time& later, const mjd::time& earlier) {
  return static_cast<double>(later.GetMjdDay() - earlier.GetMjdDay()) * 86400.0 +
         (later.GetMjdFractMilliseconds() - earlier.GetMjdFractMilliseconds()) / 1000.0;
}

mjd::time timeOf(const SYSTEMTIME& t) {
  return mjd::time(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond + t.wMilliseconds / 1000.0);
}

}  // namespace

double GetDeltaUTCTime() {
  std::lock_guard<std::mutex> lock(delta().mutex);
  return delta().seconds;
}

void SetDeltaUTCTime(double seconds) {
  std::lock_guard<std::mutex> lock(delta().mutex);
  // A comparison with NaN is false, so NaN also ends as 0.
  delta().seconds = std::fabs(seconds) <= kMaxOffsetSeconds ? seconds : 0.0;
}

void SetDeltaUTCTimeFromReference(const CSystemTime& reference) {
  CSystemTime now;
  now.SetToCurrentUTCTime();
  SetDeltaUTCTime(secondsBetween(now, reference));
}

double GetDeltaLocalTimeUTC() {
  // One reading of the clock for both, so that no second boundary falls between them.
  const auto instant = platform::process::clock().now();
  mjd::time local = timeOf(basics::localFieldsOf(instant));
  mjd::time utc = timeOf(basics::utcFieldsOf(instant));
  local.RoundTo(mjd::time::e1s);
  utc.RoundTo(mjd::time::e1s);
  // Local 01:00 against UTC 23:00 the day before gives 1440 - 1320 = 120 minutes.
  return static_cast<double>(local.GetMjdDay() - utc.GetMjdDay()) * 1440.0 +
         (local.GetMjdFractMilliseconds() - utc.GetMjdFractMilliseconds()) / 60000.0;
}
