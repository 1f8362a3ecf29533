#pragma once
// Calendar fields of a GPS time given as week and milliseconds of the week.

#include <cstdint>

namespace rinex {

struct CalendarTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  double seconds = 0.0;
};

enum class SecondsRounding { Millisecond, Centisecond, WholeSecond };

// The seconds are rounded to the precision they are printed with, carrying into the minute,
// so that 59.999 s printed with two decimals never reads 60.00.
CalendarTime calendarOfGpsTime(std::uint32_t week, std::uint32_t milliseconds,
                               SecondsRounding rounding = SecondsRounding::Millisecond);

// The computer's current UTC time (the process clock).
CalendarTime currentUtcCalendar();

}  // namespace rinex
