#include "Components/Basics/MjdTime.h"

#include <cmath>
#include <cstdint>

namespace mjd {
namespace {

constexpr double kMsPerDay = time::kMillisecondsPerDay;
constexpr long kCalendarOffset = 679006;
constexpr long kGregorianOffset = 1537;

// Conversion toward zero, as the date formulas were written for.
long truncate(double x) { return static_cast<long>(x); }

bool isLeapYear(long year) { return (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0); }

long monthLength(long year, long month) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (month == 2 && isLeapYear(year)) ? 29 : kLengths[month - 1];
}

struct CalendarDate {
  int year;
  int month;
  long dayOfMonth;
};

// Whole days in a fraction of a day that the setters stored unnormalised (floor, as the
// date formula takes them). Kept apart from the day number: added to a Julian day of about
// 2.46e6 in one double, the last microseconds of a day would round up to the next day.
long wholeDaysIn(double fraction) {
  if (!std::isfinite(fraction) || (fraction >= 0.0 && fraction < kMsPerDay)) return 0;
  const double days = std::floor(fraction / kMsPerDay);
  // Beyond the range of day numbers the date is meaningless anyway; never convert out of range.
  if (days > 1e9 || days < -1e9) return 0;
  long whole = static_cast<long>(days);
  if (fraction - whole * kMsPerDay >= kMsPerDay) ++whole;
  if (fraction - whole * kMsPerDay < 0.0) --whole;
  return whole;
}

CalendarDate dateOfDay(std::int32_t day, double fraction) {
  constexpr long kJulianDayOfMjd0Noon = static_cast<long>(time::kJulianDateOfMjd0 + 0.5);
  const long a = static_cast<long>(day) + kJulianDayOfMjd0Noon + wholeDaysIn(fraction);
  const long b = a + kGregorianOffset;
  const long c = truncate((b - 122.1) / 365.25);
  const long d = truncate(365.25 * c);
  const long e = truncate((b - d) / 30.6001);
  CalendarDate date;
  date.dayOfMonth = b - d - truncate(30.6001 * e);
  date.month = static_cast<int>(e - 1 - 12 * truncate(e / 14.0));
  date.year = static_cast<int>(c - 4715 - (7 + date.month) / 10);
  return date;
}

// A zero, negative or non-finite interval has no multiples to round to; dividing by it would
// leave the time without a value, so such a call keeps the time as it is.
bool isUsableInterval(double intervalMilliseconds) {
  return std::isfinite(intervalMilliseconds) && intervalMilliseconds > 0.0;
}

}  // namespace

time::time() = default;

time::time(int gpsWeek, double secondsOfWeek) { SetAsGpsTime(gpsWeek, secondsOfWeek); }

time::time(int year, int month, double day) {
  day_ = static_cast<std::int32_t>(dayNumberOfDate(year, month, static_cast<int>(truncate(day))));
  fraction_ = (day - std::floor(day)) * kMsPerDay;
}

time::time(int year, int month, int day, int hour, int minute, double seconds) {
  SetAsDate(year, month, day, hour, minute, seconds);
}

time::time(double mjd) { *this = mjd; }

time& time::operator=(double mjd) {
  day_ = static_cast<std::int32_t>(truncate(mjd));
  fraction_ = (mjd - std::floor(mjd)) * kMsPerDay;
  return *this;
}

void time::Clear() {
  day_ = 0;
  fraction_ = 0.0;
}

void time::SetAsMjd(long day, double fractMilliseconds) {
  day_ = static_cast<std::int32_t>(day);
  fraction_ = fractMilliseconds;
}

void time::SetAsMjdFract(long day, double fractionOfDay) {
  day_ = static_cast<std::int32_t>(day);
  fraction_ = fractionOfDay * kMsPerDay;
}

double time::GetAsMjd() const { return day_ + fraction_ / kMsPerDay; }

long time::dayNumberOfDate(int year, int month, int day) {
  long y = year;
  long m = month;
  if (m < 3) {
    y -= 1;
    m += 12;
  }
  return truncate(365.25 * y) + truncate(30.6001 * (m + 1)) + day + 2 - y / 100 + y / 400 - kCalendarOffset;
}

void time::SetAsDate(int year, int month, int day, int hour, int minute, double seconds) {
  day_ = static_cast<std::int32_t>(dayNumberOfDate(year, month, day));
  fraction_ = (hour * 3600.0 + minute * 60.0 + seconds) * 1000.0;
}

void time::GetAsDate(int& year, int& month, double& day) const {
  const CalendarDate date = dateOfDay(day_, fraction_);
  year = date.year;
  month = date.month;
  day = date.dayOfMonth + fraction_ / kMsPerDay;
}

void time::GetAsDate(int& year, int& month, int& day, int& hour, int& minute, double& seconds) const {
  const CalendarDate date = dateOfDay(day_, fraction_);
  year = date.year;
  month = date.month;
  day = static_cast<int>(date.dayOfMonth);
  // The time of day on the date just found.
  double s = (fraction_ - wholeDaysIn(fraction_) * kMsPerDay) / 1000.0;
  hour = static_cast<int>(truncate(s / 3600.0));
  s -= 3600.0 * hour;
  minute = static_cast<int>(truncate(s / 60.0));
  s -= 60.0 * minute;
  seconds = s;
}

int time::GetDayOfYear() const {
  int year = 0;
  int month = 0;
  double day = 0.0;
  GetAsDate(year, month, day);
  const time dayZero(year, 1, 0.0);
  return static_cast<int>(static_cast<long>(day_) + wholeDaysIn(fraction_) - dayZero.day_);
}

// Seconds before the week's start (negative) belong to the days before it: the fraction is
// always a time of day, so no text shows a negative second.
void time::SetAsGpsTime(int week, double secondsOfWeek) {
  day_ = static_cast<std::int32_t>(7L * week + kGpsEpochMjd);
  fraction_ = secondsOfWeek * 1000.0;
  if (!std::isfinite(fraction_)) return;
  const double days = std::floor(secondsOfWeek / kSecondsPerDay);
  fraction_ = (secondsOfWeek - days * kSecondsPerDay) * 1000.0;
  moveDays(days);
  carryWholeDays();
  borrowWholeDays();
}

void time::GetAsGpsTime(int& week, double& secondsOfWeek) const {
  const long days = static_cast<long>(day_) - kGpsEpochMjd;
  week = static_cast<int>(days / 7);
  secondsOfWeek = (static_cast<double>(days % 7) * kMsPerDay + fraction_) / 1000.0;
}

int time::GetGpsWeek() const {
  int week = 0;
  double seconds = 0.0;
  GetAsGpsTime(week, seconds);
  return week;
}

double time::GetGpsSeconds() const {
  int week = 0;
  double seconds = 0.0;
  GetAsGpsTime(week, seconds);
  return seconds;
}

void time::moveDays(double days) {
  // Wraps like the 32-bit day counter instead of overflowing on absurd inputs.
  const double clamped = std::fmax(std::fmin(days, 4294967296.0), -4294967296.0);
  day_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(day_) +
                                                              static_cast<std::int64_t>(clamped)));
}

void time::carryWholeDays() {
  if (!std::isfinite(fraction_) || fraction_ < kMsPerDay) return;
  double days = std::floor(fraction_ / kMsPerDay);
  fraction_ -= days * kMsPerDay;
  if (fraction_ >= kMsPerDay) {
    fraction_ -= kMsPerDay;
    days += 1.0;
  } else if (fraction_ < 0.0) {
    fraction_ += kMsPerDay;
    days -= 1.0;
  }
  moveDays(days);
}

void time::borrowWholeDays() {
  if (!std::isfinite(fraction_) || fraction_ >= 0.0) return;
  double days = std::ceil(-fraction_ / kMsPerDay);
  fraction_ += days * kMsPerDay;
  if (fraction_ < 0.0) {
    fraction_ += kMsPerDay;
    days += 1.0;
  } else if (fraction_ >= kMsPerDay) {
    fraction_ -= kMsPerDay;
    days -= 1.0;
  }
  moveDays(-days);
}

void time::addMilliseconds(double ms) {
  if (ms < 0.0) {
    subMilliseconds(-ms);
    return;
  }
  fraction_ += ms;
  carryWholeDays();
}

void time::subMilliseconds(double ms) {
  if (ms < 0.0) {
    addMilliseconds(-ms);
    return;
  }
  fraction_ -= ms;
  borrowWholeDays();
}

void time::AddMilliseconds(double ms) { addMilliseconds(ms); }
void time::AddSeconds(double seconds) { addMilliseconds(seconds * 1000.0); }
void time::AddMinutes(double minutes) { addMilliseconds(minutes * 60000.0); }
void time::AddHours(double hours) { addMilliseconds(hours * 3600000.0); }
void time::SubMilliseconds(double ms) { subMilliseconds(ms); }
void time::SubSeconds(double seconds) { subMilliseconds(seconds * 1000.0); }
void time::SubMinutes(double minutes) { subMilliseconds(minutes * 60000.0); }
void time::SubHours(double hours) { subMilliseconds(hours * 3600000.0); }
void time::AddDays(long days) { moveDays(static_cast<double>(days)); }
void time::SubDays(long days) { moveDays(-static_cast<double>(days)); }

double time::intervalOf(eRoundTo interval) {
  static constexpr double kIntervals[] = {1.0, 10.0, 100.0, 1000.0, 60000.0, 3600000.0, 0.001, 0.000001};
  const int index = static_cast<int>(interval);
  return (index >= 0 && index < 8) ? kIntervals[index] : 1.0;
}

void time::RoundTo(double intervalMilliseconds) {
  if (!isUsableInterval(intervalMilliseconds)) return;
  fraction_ = std::floor(fraction_ / intervalMilliseconds + 0.5) * intervalMilliseconds;
  carryWholeDays();
}

void time::RoundToUpper(double intervalMilliseconds) {
  if (!isUsableInterval(intervalMilliseconds)) return;
  fraction_ = std::ceil(fraction_ / intervalMilliseconds) * intervalMilliseconds;
  carryWholeDays();
}

void time::RoundToLower(double intervalMilliseconds) {
  if (!isUsableInterval(intervalMilliseconds)) return;
  fraction_ = std::floor(fraction_ / intervalMilliseconds) * intervalMilliseconds;
}

// The fixed intervals divide a day, so a fraction inside the day carries at most once.
void time::RoundTo(eRoundTo interval) {
  const double step = intervalOf(interval);
  fraction_ = std::floor(fraction_ / step + 0.5) * step;
  if (fraction_ >= kMsPerDay) {
    fraction_ -= kMsPerDay;
    moveDays(1.0);
  }
}

void time::RoundToUpper(eRoundTo interval) {
  const double step = intervalOf(interval);
  fraction_ = std::ceil(fraction_ / step) * step;
  if (fraction_ >= kMsPerDay) {
    fraction_ -= kMsPerDay;
    moveDays(1.0);
  }
}

void time::RoundToLower(eRoundTo interval) { RoundToLower(intervalOf(interval)); }

bool time::operator<(const time& other) const {
  if (day_ != other.day_) return day_ < other.day_;
  return fraction_ < other.fraction_;
}
bool time::operator>(const time& other) const { return other < *this; }
bool time::operator==(const time& other) const { return !(*this < other) && !(other < *this); }
bool time::operator!=(const time& other) const { return !(*this == other); }
bool time::operator<=(const time& other) const { return !(other < *this); }
bool time::operator>=(const time& other) const { return !(*this < other); }

bool time::IsValidDateTime(int year, int month, int day, int hour, int minute, double seconds) {
  // Carried in wide integers so that no input overflows; the same result as carrying
  // one minute and one hour at a time.
  double carriedMinutes = 0.0;
  if (seconds >= 60.0) carriedMinutes = std::floor(seconds / 60.0);
  const double totalMinutes = static_cast<double>(minute) + carriedMinutes;
  double carriedHours = 0.0;
  if (totalMinutes > 59.0) carriedHours = std::floor(totalMinutes / 60.0);
  if (static_cast<double>(hour) + carriedHours > 24.0) return false;
  if (year < 1980 || year > 2100) return false;
  if (month < 1 || month > 12) return false;
  return day <= monthLength(year, month);
}

bool time::IsValidDateTime(int gpsWeek, double secondsOfWeek) {
  return gpsWeek >= 0 && gpsWeek <= 5965 && secondsOfWeek >= 0.0 && secondsOfWeek <= kSecondsPerWeek;
}

}  // namespace mjd
