/*
 * Sets a time from the process clock, in UTC or local time, or finds the full date for a bare time
 * of week.
 */
#include "Components/Basics/SystemTime.h"

#include "Components/Basics/AutomationDate.h"
#include "platform/process/Clock.h"

namespace {

void setFromFields(CSystemTime& time, const SYSTEMTIME& t) {
  // Milliseconds join the seconds as a fraction: 30 s and 250 ms give 30.25.
  time.SetAsDate(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond + t.wMilliseconds / 1000.0);
}

}  // namespace

CSystemTime::CSystemTime(unsigned long millisecondsOfWeek) { SetWeekMilliseconds(millisecondsOfWeek); }

void CSystemTime::SetToCurrentUTCTime() { setFromFields(*this, basics::utcFieldsOf(platform::process::clock().now())); }

void CSystemTime::SetToCurrentLocalTime() {
  setFromFields(*this, basics::localFieldsOf(platform::process::clock().now()));
}

void CSystemTime::SetWeekMilliseconds(unsigned long millisecondsOfWeek) {
  constexpr double kHalfWeekHours = 84.0;
  constexpr double kWeekHours = 168.0;
  SetToCurrentUTCTime();
  // The time is first placed in the current week, then moved by a week if over 84 hours away. At
  // hour 10, hour 160 lies beyond 94 and becomes the previous week's.
  mjd::time candidate(GetGpsWeek(), millisecondsOfWeek / 1000.0);
  mjd::time bound = *this;
  bound.AddHours(kHalfWeekHours);
  if (bound < candidate) {
    candidate.SubHours(kWeekHours);
  } else {
    bound.SubHours(kWeekHours);
    if (candidate < bound) candidate.AddHours(kWeekHours);
  }
  SetAsMjd(candidate.GetMjdDay(), candidate.GetMjdFractMilliseconds());
}
