// CNvxTimeHelper's forms for CTime and CNvxTime: MJD, part comparisons, rounding, ranged
// addition of spans and calendar units, the calendar-time range.

#include "Nvx/Dll/NvxCompare.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"
#include "Nvx/Dll/NvxTimeSpan.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Fields {
  long year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
};

Fields fieldsOf(const CTime& time) {
  Fields f;
  std::tm t{};
  // The fields are local time. On failure they stay at -1, which addMonths tests through the year
  // and which makes both keys negative, below those of a readable time.
  if (!time.GetLocalTm(t)) return f;
  // std::tm counts years from 1900 and months from 0, while the keys and MonthTarget work with
  // calendar numbers.
  f.year = t.tm_year + 1900L;
  f.month = t.tm_mon + 1;
  f.day = t.tm_mday;
  f.hour = t.tm_hour;
  f.minute = t.tm_min;
  f.second = t.tm_sec;
  return f;
}

long dateKey(const Fields& f) { return (f.year * 100 + f.month) * 100 + f.day; }
long timeKey(const Fields& f) { return (f.hour * 100 + f.minute) * 100 + f.second; }

}  // namespace

// Both bounds are local times, so the instants they stand for depend on the time zone. Starting a
// day after the epoch keeps the lower one at a positive count of seconds even in zones ahead of
// UTC.
CTime CNvxTimeHelper::MinCTime() { return CTime(1970, 1, 2, 0, 0, 0, -1); }
CTime CNvxTimeHelper::MaxCTime() { return CTime(2030, 1, 18, 23, 59, 59, -1); }
double CNvxTimeHelper::MinCTimeAsMjd() { return GetMjd(MinCTime()); }
double CNvxTimeHelper::MaxCTimeAsMjd() { return GetMjd(MaxCTime()); }

double CNvxTimeHelper::GetMjd(const CTime& value) {
  std::tm t{};
  // A time that cannot be converted yields 0.0, which the caller cannot tell apart from a real MJD
  // of 0.
  if (!value.GetLocalTm(t)) return 0.0;
  return MjdOfFields(t.tm_year + 1900L, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

double CNvxTimeHelper::GetMjd(const CNvxTime& value) {
  std::tm t{};
  if (!value.GetLocalTm(t)) return 0.0;
  // The fraction rides on the seconds argument, so the MJD carries it; the CTime form above has
  // whole seconds only.
  return MjdOfFields(t.tm_year + 1900L, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                     t.tm_sec + value.GetFracSecond());
}

namespace {

// The whole seconds and fraction of an MJD inside the calendar-time range; false outside.
bool timeOfMjd(double mjd, double min, double max, CTime& time, double& fraction) {
  // The negated test refuses NaN as well. The maximum is a whole second, 23:59:59, so an MJD even
  // half a second later is already outside.
  if (!(mjd >= min && mjd <= max)) return false;
  long y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  CNvxTimeHelper::Mjd2Ymd(mjd, y, mo, d, h, mi, s, fraction);
  // Mjd2Ymd delivers local calendar fields, and the -1 leaves it to the runtime to decide whether
  // daylight saving applies.
  time = CTime(y, mo, d, h, mi, s, -1);
  return true;
}

}  // namespace

void CNvxTimeHelper::SetMjd(double mjd, CTime& value) {
  CTime time;
  double fraction = 0.0;
  // The fraction is dropped here because a CTime cannot hold it; the CNvxTime form stores it. Out
  // of range, both leave value unchanged.
  if (timeOfMjd(mjd, MinCTimeAsMjd(), MaxCTimeAsMjd(), time, fraction)) value = time;
}

void CNvxTimeHelper::SetMjd(double mjd, CNvxTime& value) {
  CTime time;
  double fraction = 0.0;
  if (timeOfMjd(mjd, MinCTimeAsMjd(), MaxCTimeAsMjd(), time, fraction)) value.SetTime(time, fraction);
}

int CNvxTimeHelper::DatePartLess(const CTime& a, const CTime& b) { return dateKey(fieldsOf(a)) < dateKey(fieldsOf(b)); }
int CNvxTimeHelper::DatePartEqual(const CTime& a, const CTime& b) { return dateKey(fieldsOf(a)) == dateKey(fieldsOf(b)); }
int CNvxTimeHelper::DatePartGreater(const CTime& a, const CTime& b) { return dateKey(fieldsOf(a)) > dateKey(fieldsOf(b)); }
int CNvxTimeHelper::TimePartLess(const CTime& a, const CTime& b) { return timeKey(fieldsOf(a)) < timeKey(fieldsOf(b)); }
int CNvxTimeHelper::TimePartEqual(const CTime& a, const CTime& b) { return timeKey(fieldsOf(a)) == timeKey(fieldsOf(b)); }
int CNvxTimeHelper::TimePartGreater(const CTime& a, const CTime& b) { return timeKey(fieldsOf(a)) > timeKey(fieldsOf(b)); }

// The date forms can ignore the fraction, since a part of a second never changes the day; the time
// forms below have to include it.
int CNvxTimeHelper::DatePartLess(const CNvxTime& a, const CNvxTime& b) { return DatePartLess(a.GetTime(), b.GetTime()); }
int CNvxTimeHelper::DatePartEqual(const CNvxTime& a, const CNvxTime& b) { return DatePartEqual(a.GetTime(), b.GetTime()); }
int CNvxTimeHelper::DatePartGreater(const CNvxTime& a, const CNvxTime& b) {
  return DatePartGreater(a.GetTime(), b.GetTime());
}

int CNvxTimeHelper::TimePartLess(const CNvxTime& a, const CNvxTime& b) {
  const long ka = timeKey(fieldsOf(a.GetTime())), kb = timeKey(fieldsOf(b.GetTime()));
  // The fraction only breaks a tie between equal whole seconds: 10:00:05.9 is less than 10:00:06.1
  // by key alone, and 10:00:05.2 is less than 10:00:05.9 by fraction.
  return ka < kb || (ka == kb && a.GetFracSecond() < b.GetFracSecond());
}

int CNvxTimeHelper::TimePartEqual(const CNvxTime& a, const CNvxTime& b) {
  return timeKey(fieldsOf(a.GetTime())) == timeKey(fieldsOf(b.GetTime())) &&
         NvxIsEqual(a.GetFracSecond(), b.GetFracSecond());
}

int CNvxTimeHelper::TimePartGreater(const CNvxTime& a, const CNvxTime& b) {
  const long ka = timeKey(fieldsOf(a.GetTime())), kb = timeKey(fieldsOf(b.GetTime()));
  return ka > kb || (ka == kb && a.GetFracSecond() > b.GetFracSecond());
}

namespace {

// Minutes (unit 60) or hours (3600) of a CTime: the part below the unit, from the fields.
int64_t belowUnit(const CTime& time, int64_t unit) {
  // Taken from the local fields and not from the time value modulo the unit: in a zone at UTC+5:30
  // the latter would place full hours at half past.
  const Fields f = fieldsOf(time);
  return unit == 60 ? f.second : f.minute * 60L + f.second;
}

// Rounds whole seconds to the minute or hour; false when the range forbids it.
bool roundToUnit(CTime& time, int64_t unit, const CTime& min, const CTime& max) {
  const int64_t below = belowUnit(time, unit);
  // Rounding up may add a whole unit, so that much room is required below the maximum in every
  // case, even if the value would then round down.
  if (time.GetTime() > max.GetTime() - unit || time.GetTime() < min.GetTime() + below) return false;
  CTime rounded = time;
  // Adds a full unit first and cuts the remainder afterwards: 10:45:20 to the hour becomes
  // 11:45:20, then loses 2720 seconds and ends at 11:00:00.
  if (below >= unit / 2) rounded += CTimeSpan(unit);
  // The remainder is read again from the shifted time, because the local offset may have changed
  // by part of an hour in between.
  rounded -= CTimeSpan(belowUnit(rounded, unit));
  time = rounded;
  return true;
}

}  // namespace

double CNvxTimeHelper::Round(CTime& value, eRoundFlag flag) {
  const int unit = flag & 0x7F;
  if (unit == eRoundMinute) roundToUnit(value, 60, MinCTime(), MaxCTime());
  if (unit == eRoundHour) roundToUnit(value, 3600, MinCTime(), MaxCTime());
  return GetMjd(value);
}

double CNvxTimeHelper::Round(CNvxTime& value, eRoundFlag flag) {
  const CTime min = MinCTime(), max = MaxCTime();
  CTime time = value.GetTime();
  const double fraction = value.GetFracSecond();
  // True when one second can be added or taken off without leaving the range.
  const bool inner = time.GetTime() <= max.GetTime() - 1 && time.GetTime() >= min.GetTime() + 1;
  switch (flag & 0x7F) {
    case eRoundSecond:
      // Half a second or more goes up. Too close to either end of the range, the value keeps its
      // fraction and is not rounded at all.
      if (inner) value.SetTime(fraction >= 0.5 ? time + CTimeSpan(1) : time, 0.0);
      break;
    case eRoundMinute:
      // Only whole seconds decide the direction, so 10:00:29.9 goes down to 10:00:00; the fraction
      // is cleared only if the rounding was allowed.
      if (roundToUnit(time, 60, min, max)) value.SetTime(time, 0.0);
      break;
    case eRoundHour:
      if (roundToUnit(time, 3600, min, max)) value.SetTime(time, 0.0);
      break;
    case eRoundMilliseconds:
    case eRoundTenths:
    case eRoundHundredths: {
      const double scale = (flag & 0x7F) == eRoundMilliseconds ? 1000.0 : (flag & 0x7F) == eRoundTenths ? 10.0 : 100.0;
      // In the default rounding mode nearbyint sends halves to the even neighbour: 0.25 at tenths
      // gives 2.5, then 2, and is stored as 0.2.
      const double k = std::nearbyint(fraction * scale);
      // A fraction that rounds up to a full second must carry, since it has to stay below 1: 0.96
      // at tenths gives 10, so the time moves on one second with fraction 0.
      if (k < scale) value.SetTime(time, k / scale);
      else if ((flag & 0x7F) != eRoundTenths || inner) value.SetTime(time + CTimeSpan(1), 0.0);
      break;
    }
    default:
      break;
  }
  return GetMjd(value);
}

namespace {

// value + seconds within [min, max]; false and unchanged outside.
bool addWithin(CTime& value, int64_t seconds, const CTime& min, const CTime& max) {
  // Moving the bound instead of value avoids overflow when a large positive span is added. A zero
  // span takes the first branch and still fails for a value above max.
  if (seconds >= 0 ? max.GetTime() - seconds < value.GetTime() : min.GetTime() - seconds > value.GetTime())
    return false;
  value += CTimeSpan(seconds);
  return true;
}

}  // namespace

int CNvxTimeHelper::AddTimeSpan(CTime& value, const CTimeSpan& span) {
  const int64_t seconds = span.GetTimeSpan();
  // INT64_MIN has no positive counterpart, so subtracting it from the minimum, or negating it as
  // SubtractTimeSpan does, would overflow.
  if (seconds == INT64_MIN) return 0;
  return addWithin(value, seconds, MinCTime(), MaxCTime());
}

int CNvxTimeHelper::SubtractTimeSpan(CTime& value, const CTimeSpan& span) {
  const int64_t seconds = span.GetTimeSpan();
  if (seconds == INT64_MIN) return 0;
  return addWithin(value, -seconds, MinCTime(), MaxCTime());
}

int CNvxTimeHelper::AddTimeSpan(CNvxTime& value, const CNvxTimeSpan& span) {
  // Works on a copy, so a refused move leaves value as it was. The whole seconds go through the
  // CTime form, and value's own fraction is put back unchanged.
  CTime time = value.GetTime();
  if (!AddTimeSpan(time, span.GetSpan())) return 0;
  value.SetTime(time, value.GetFracSecond());
  return 1;
}

int CNvxTimeHelper::SubtractTimeSpan(CNvxTime& value, const CNvxTimeSpan& span) {
  CTime time = value.GetTime();
  if (!SubtractTimeSpan(time, span.GetSpan())) return 0;
  value.SetTime(time, value.GetFracSecond());
  return 1;
}

int CNvxTimeHelper::AddSeconds(CTime& value, int n) { return n == 0 || AddTimeSpan(value, CTimeSpan(int64_t{n})); }
int CNvxTimeHelper::AddMinutes(CTime& value, int n) { return n == 0 || AddTimeSpan(value, CTimeSpan(int64_t{n} * 60)); }
int CNvxTimeHelper::AddHours(CTime& value, int n) { return n == 0 || AddTimeSpan(value, CTimeSpan(int64_t{n} * 3600)); }
// Days and weeks are fixed numbers of elapsed seconds. Across a daylight saving change the local
// clock time therefore shifts, whereas the month forms rebuild the time from its local fields and
// keep the hour.
int CNvxTimeHelper::AddDays(CTime& value, int n) { return n == 0 || AddTimeSpan(value, CTimeSpan(int64_t{n} * 86400)); }
int CNvxTimeHelper::AddWeeks(CTime& value, int n) {
  return n == 0 || AddTimeSpan(value, CTimeSpan(int64_t{n} * 7 * 86400));
}

namespace {

int addSeconds(CNvxTime& value, int64_t seconds) {
  // Returns before the range test, so a zero count succeeds even for a value outside the range.
  if (seconds == 0) return 1;
  CTime time = value.GetTime();
  if (!CNvxTimeHelper::AddTimeSpan(time, CTimeSpan(seconds))) return 0;
  value.SetTime(time, value.GetFracSecond());
  return 1;
}

}  // namespace

int CNvxTimeHelper::AddSeconds(CNvxTime& value, int n) { return addSeconds(value, n); }
int CNvxTimeHelper::AddMinutes(CNvxTime& value, int n) { return addSeconds(value, int64_t{n} * 60); }
int CNvxTimeHelper::AddHours(CNvxTime& value, int n) { return addSeconds(value, int64_t{n} * 3600); }
int CNvxTimeHelper::AddDays(CNvxTime& value, int n) { return addSeconds(value, int64_t{n} * 86400); }
int CNvxTimeHelper::AddWeeks(CNvxTime& value, int n) { return addSeconds(value, int64_t{n} * 7 * 86400); }

namespace {

// The month arithmetic: the day kept, or the target month's last day when that is earlier;
// false when the result leaves [min, max].
bool addMonths(CTime& value, long n, const CTime& min, const CTime& max) {
  if (n == 0) return true;
  const Fields f = fieldsOf(value);
  if (f.year < 0) return false;
  long year = 0, month = 0, baseDay = 0, excess = 0;
  CNvxTimeHelper::MonthTarget(f.year, f.month, f.day, n, year, month, baseDay, excess);
  const Fields lo = fieldsOf(min), hi = fieldsOf(max);
  const long wanted = (year * 100 + month) * 100 + baseDay;
  // Comparing dates is enough, because the range starts at midnight and ends at 23:59:59: each
  // time of day on the first and last date lies inside. Narrower bounds would need a test of the
  // time as well.
  if (wanted < dateKey(lo) || wanted > dateKey(hi)) return false;
  CTime result(year, month, baseDay, f.hour, f.minute, f.second, -1);
  for (long step = 1; step <= excess; ++step) {
    const CTime next(year, month, baseDay + step, f.hour, f.minute, f.second, -1);
    // A day past the month's end is recognised by its month no longer matching. For 30 January
    // 2023 plus one month, the base is 28 February, day 29 does not match, and 28 February stays.
    if (next > max || fieldsOf(next).month != month) break;
    result = next;
  }
  value = result;
  return true;
}

}  // namespace

void CNvxTimeHelper::MonthTarget(long year, long month, long day, long n, long& targetYear, long& targetMonth,
                                 long& baseDay, long& excess) {
  // Division truncates toward zero and the remainder takes the sign of n, so the month is off by
  // at most 11 and one correction is enough. March 2024 minus 15 months gives year 2023 and month
  // 0, corrected to December 2022.
  targetYear = year + n / 12;
  targetMonth = month + n % 12;
  // Splits the day into a part that every month has and the days to be tried on top: 31 becomes 28
  // and 3, while 15 stays 15 with no excess. Callers must step through the excess themselves, as
  // the month's length is not considered here.
  excess = day < 29 ? 0 : day - 28;
  baseDay = day - excess;
  if (targetMonth > 12) {
    targetYear += 1;
    targetMonth -= 12;
  } else if (targetMonth < 1) {
    targetYear -= 1;
    targetMonth += 12;
  }
}

int CNvxTimeHelper::AddMonths(CTime& value, int n) { return addMonths(value, n, MinCTime(), MaxCTime()); }

int CNvxTimeHelper::AddMonths(CNvxTime& value, int n) {
  if (n == 0) return 1;
  CTime time = value.GetTime();
  if (!addMonths(time, n, MinCTime(), MaxCTime())) return 0;
  // A shift by months or years clears the fraction, unlike the forms for seconds to weeks, which
  // keep it. A zero count has already returned and leaves it in place.
  value.SetTime(time, 0.0);
  return 1;
}

// Years are moved as twelve months each, so the rule for short months applies: 29 February 2024
// plus one year is 28 February 2025, plus four years 29 February 2028.
int CNvxTimeHelper::AddYears(CTime& value, int n) { return addMonths(value, long{n} * 12, MinCTime(), MaxCTime()); }

int CNvxTimeHelper::AddYears(CNvxTime& value, int n) {
  if (n == 0) return 1;
  CTime time = value.GetTime();
  if (!addMonths(time, long{n} * 12, MinCTime(), MaxCTime())) return 0;
  value.SetTime(time, 0.0);
  return 1;
}

void CNvxTimeHelper::GetPhysicalRange(CTime& min, CTime& max) {
  min = MinCTime();
  max = MaxCTime();
}

void CNvxTimeHelper::GetPhysicalRange(CNvxTime& min, CNvxTime& max) {
  min = MinCTime();
  max = MaxCTime();
}
