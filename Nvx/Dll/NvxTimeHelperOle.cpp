// CNvxTimeHelper's forms for the OLE date: MJD, part comparisons, rounding to minutes and
// hours, ranged addition of spans and calendar units, the ranges of the three types.

#include "Nvx/Dll/NvxOleDateTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"

#include <cmath>

namespace {

struct Fields {
  // The -1 defaults mark a value that could not be read. Both keys below then come to -10101,
  // under the key of a readable value, so unreadable values compare equal to each other and less
  // than the rest.
  long year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
};

Fields fieldsOf(const COleDateTime& value) {
  Fields f;
  SYSTEMTIME t;
  if (!value.GetAsSystemTime(t)) return f;
  f = {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
  return f;
}

// Each part takes two decimal digits below the one before it, so comparing keys as plain numbers
// compares year, month and day in turn: 15 March 2024 becomes 20240315.
long dateKey(const Fields& f) { return (f.year * 100 + f.month) * 100 + f.day; }
long timeKey(const Fields& f) { return (f.hour * 100 + f.minute) * 100 + f.second; }

// Whole seconds on the linear day line.
long long secondsOf(const COleDateTime& value) { return std::llround(value.Linear() * 86400.0); }
// Inverse of secondsOf. Range checks and shifts work on whole seconds because one second, 1/86400
// of a day, has no exact double form.
COleDateTime ofSeconds(long long seconds) { return COleDateTime::FromLinear(static_cast<double>(seconds) / 86400.0); }

void rangeOf(CNvxTimeHelper::eRangeType range, COleDateTime& min, COleDateTime& max) {
  double minMjd = 0.0;
  double maxMjd = 0.0;
  CNvxTimeHelper::GetPhysicalRange(range, minMjd, maxMjd);
  // SetMjd must go on asking for its range as doubles; if it used the COleDateTime form, that
  // would lead back here without end.
  CNvxTimeHelper::SetMjd(minMjd, min);
  CNvxTimeHelper::SetMjd(maxMjd, max);
}

// Moves value by whole seconds (either sign) within the range; false when it would leave it.
bool moveSeconds(COleDateTime& value, long long seconds, CNvxTimeHelper::eRangeType range) {
  if (value.GetStatus() != COleDateTime::valid) return false;
  COleDateTime min;
  COleDateTime max;
  rangeOf(range, min, max);
  const long long now = secondsOf(value);
  // Only the bound in the direction of travel is tested, and landing exactly on it is allowed. A
  // zero shift passes both tests and rewrites value at its nearest whole second.
  if (seconds > 0 && secondsOf(max) - seconds < now) return false;
  if (seconds < 0 && secondsOf(min) - seconds > now) return false;
  value = ofSeconds(now + seconds);
  return true;
}

bool roundToUnit(COleDateTime& value, long long unit) {
  const Fields f = fieldsOf(value);
  if (f.year < 0) return false;
  // Seconds since the start of the minute or hour: at 10:45:20 that is 20 for a minute and 45 * 60
  // + 20 = 2720 for an hour.
  const long long below = unit == 60 ? f.second : f.minute * 60LL + f.second;
  COleDateTime min;
  COleDateTime max;
  rangeOf(CNvxTimeHelper::eOleDateTime, min, max);
  const long long now = secondsOf(value);
  // A full unit of room below the maximum is required even when the value would round down; at the
  // lower end, the start of the current unit must not fall before the minimum.
  if (now > secondsOf(max) - unit || now < secondsOf(min) + below) return false;
  // Halves go up: 10:45:20 has 2720 >= 1800 and becomes 11:00:00, while 10:29:59 has 1799 and
  // becomes 10:00:00.
  value = ofSeconds(now - below + (below >= unit / 2 ? unit : 0));
  return true;
}

}  // namespace

double CNvxTimeHelper::GetMjd(const COleDateTime& value) {
  const Fields f = fieldsOf(value);
  return MjdOfFields(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

void CNvxTimeHelper::SetMjd(double mjd, COleDateTime& value) {
  double min = 0.0;
  double max = 0.0;
  GetPhysicalRange(eOleDateTime, min, max);
  // Written as a negated test so that NaN is refused too. A refused mjd leaves value unchanged and
  // gives the caller no sign of it.
  if (!(mjd >= min && mjd <= max)) return;
  long y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  double fraction = 0.0;
  Mjd2Ymd(mjd, y, mo, d, h, mi, s, fraction);
  value = COleDateTime(y, mo, d, h, mi, s);
}

int CNvxTimeHelper::DatePartLess(const COleDateTime& a, const COleDateTime& b) {
  return dateKey(fieldsOf(a)) < dateKey(fieldsOf(b));
}
int CNvxTimeHelper::DatePartEqual(const COleDateTime& a, const COleDateTime& b) {
  return dateKey(fieldsOf(a)) == dateKey(fieldsOf(b));
}
int CNvxTimeHelper::DatePartGreater(const COleDateTime& a, const COleDateTime& b) {
  return dateKey(fieldsOf(a)) > dateKey(fieldsOf(b));
}
int CNvxTimeHelper::TimePartLess(const COleDateTime& a, const COleDateTime& b) {
  return timeKey(fieldsOf(a)) < timeKey(fieldsOf(b));
}
int CNvxTimeHelper::TimePartEqual(const COleDateTime& a, const COleDateTime& b) {
  return timeKey(fieldsOf(a)) == timeKey(fieldsOf(b));
}
int CNvxTimeHelper::TimePartGreater(const COleDateTime& a, const COleDateTime& b) {
  return timeKey(fieldsOf(a)) > timeKey(fieldsOf(b));
}

double CNvxTimeHelper::Round(COleDateTime& value, eRoundFlag flag) {
  // The low seven bits select the unit, and a unit other than minute or hour leaves value alone.
  // The MJD returned is that of value whether or not rounding took place.
  const int unit = flag & 0x7F;
  if (unit == eRoundMinute) roundToUnit(value, 60);
  if (unit == eRoundHour) roundToUnit(value, 3600);
  return GetMjd(value);
}

int CNvxTimeHelper::AddTimeSpan(COleDateTime& value, const COleDateTimeSpan& span, eRangeType range) {
  if (span.GetStatus() != COleDateTimeSpan::valid) return 0;
  return moveSeconds(value, std::llround(span.GetTotalDays() * 86400.0), range);
}

int CNvxTimeHelper::SubtractTimeSpan(COleDateTime& value, const COleDateTimeSpan& span, eRangeType range) {
  if (span.GetStatus() != COleDateTimeSpan::valid) return 0;
  // The count is negated after rounding, so subtracting a span moves by exactly as many seconds as
  // adding it does.
  return moveSeconds(value, -std::llround(span.GetTotalDays() * 86400.0), range);
}

int CNvxTimeHelper::AddSeconds(COleDateTime& value, int n, eRangeType range) {
  // A zero count succeeds without looking at value, even an invalid one; the other Add forms for
  // units do the same.
  return n == 0 ? 1 : moveSeconds(value, n, range);
}
int CNvxTimeHelper::AddMinutes(COleDateTime& value, int n, eRangeType range) {
  return n == 0 ? 1 : moveSeconds(value, n * 60LL, range);
}
int CNvxTimeHelper::AddHours(COleDateTime& value, int n, eRangeType range) {
  return n == 0 ? 1 : moveSeconds(value, n * 3600LL, range);
}
int CNvxTimeHelper::AddDays(COleDateTime& value, int n, eRangeType range) {
  // The LL factor widens n before the product: 25000 days are 2160000000 seconds, more than an int
  // can hold.
  return n == 0 ? 1 : moveSeconds(value, n * 86400LL, range);
}
int CNvxTimeHelper::AddWeeks(COleDateTime& value, int n, eRangeType range) {
  return n == 0 ? 1 : moveSeconds(value, n * 7LL * 86400LL, range);
}

int CNvxTimeHelper::AddMonths(COleDateTime& value, int n, eRangeType range) {
  if (n == 0) return 1;
  const Fields f = fieldsOf(value);
  if (f.year < 0) return 0;
  long year = 0, month = 0, baseDay = 0, excess = 0;
  // Gives a day of at most 28, which exists in every month, plus the days still to be tried. For
  // 31 January 2024 plus one month that is 28 February with an excess of 3.
  MonthTarget(f.year, f.month, f.day, n, year, month, baseDay, excess);
  COleDateTime min;
  COleDateTime max;
  rangeOf(range, min, max);
  const long wanted = (year * 100 + month) * 100 + baseDay;
  // Dates outside the range are turned away here, before a COleDateTime is built from them.
  if (wanted < dateKey(fieldsOf(min)) || wanted > dateKey(fieldsOf(max))) return 0;
  COleDateTime result(static_cast<int>(year), static_cast<int>(month), static_cast<int>(baseDay),
                      static_cast<int>(f.hour), static_cast<int>(f.minute), static_cast<int>(f.second));
  for (long step = 1; step <= excess; ++step) {
    const COleDateTime next(static_cast<int>(year), static_cast<int>(month), static_cast<int>(baseDay + step),
                            static_cast<int>(f.hour), static_cast<int>(f.minute), static_cast<int>(f.second));
    // Stops at the month's end or the range's end and keeps the last good day: 29 February 2024 is
    // accepted, the next step is not.
    if (next.GetStatus() != COleDateTime::valid || next > max || next.GetMonth() != month) break;
    result = next;
  }
  // The earlier test saw dates only; this one also counts the time of day on the first and last
  // day of the range. Until here value is untouched, so a failure leaves it as it was.
  if (result.GetStatus() != COleDateTime::valid || result > max || result < min) return 0;
  value = result;
  return 1;
}

int CNvxTimeHelper::AddYears(COleDateTime& value, int n, eRangeType range) {
  if (n > 178956970 || n < -178956970) return 0;  // 12 n stays an int
  return AddMonths(value, n * 12, range);
}

void CNvxTimeHelper::GetPhysicalRange(eRangeType range, COleDateTime& min, COleDateTime& max) { rangeOf(range, min, max); }

void CNvxTimeHelper::GetPhysicalRange(eRangeType range, SYSTEMTIME& min, SYSTEMTIME& max) {
  COleDateTime low;
  COleDateTime high;
  rangeOf(range, low, high);
  low.GetAsSystemTime(min);
  high.GetAsSystemTime(max);
}
