/*
 * Turns week and milliseconds, or the system clock, into calendar fields through the mjd time
 * classes, rounding a GPS time before it is split so that carries reach the larger fields.
 */
#include "Components/Brevin/rinex/RinexTime.h"

#include "Components/Basics/GPSTime.h"
#include "Components/Basics/SystemTime.h"

namespace rinex {
namespace {

CalendarTime calendarOf(const mjd::time& time) {
  CalendarTime fields;
  time.GetAsDate(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.seconds);
  return fields;
}

}  // namespace

CalendarTime calendarOfGpsTime(std::uint32_t week, std::uint32_t milliseconds, SecondsRounding rounding) {
  CGPSTime time(static_cast<int>(week), milliseconds / 1000.0);
  // Indexed by the value of SecondsRounding, so the order must follow that enum.
  static constexpr mjd::time::eRoundTo kSteps[] = {mjd::time::e1ms, mjd::time::e10ms, mjd::time::e1s};
  time.RoundTo(kSteps[static_cast<int>(rounding)]);
  return calendarOf(time);
}

CalendarTime currentUtcCalendar() {
  CSystemTime now;
  now.SetToCurrentUTCTime();
  return calendarOf(now);
}

}  // namespace rinex
