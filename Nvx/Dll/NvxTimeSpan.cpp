/*
 * Holds time spans as whole seconds plus a fraction and converts, rounds, shifts, limits and
 * prints them, with parallel forms for CTimeSpan and COleDateTimeSpan. CNvxTimeSpan carries the
 * state and passes its work on to the static functions of CNvxTimeSpanHelper, which reach into its
 * two members directly. A span given in days is split by Mjd2Hms and put together again as
 * seconds; formatting rounds a copy first and then expands the pattern. The additions and
 * subtractions, except those in the OLE range, check a bound before they change anything and
 * report refusal by returning FALSE. The bounds come from the small functions at the end.
 */
#include "Nvx/Dll/NvxTimeSpan.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>

IMPLEMENT_DYNAMIC(CNvxTimeSpan, CObject)
IMPLEMENT_DYNAMIC(CNvxTimeSpanHelper, CObject)

namespace {

// The largest signed 32-bit value, equal to 24855 days, 3 hours, 14 minutes and 7 seconds. Spans
// are held in 64 bits, so this limit is kept by the checks and not by the type.
constexpr int64_t kMaxSeconds = 2147483647;
constexpr double kSnapSeconds = 1e-6;

int64_t secondsOfParts(long d, long h, long m, long s) {
  // Widening the first factor makes the whole calculation 64-bit. Mjd2Hms gives all parts the same
  // sign, so negative spans add up as well: -1 day and -12 hours give -129600.
  return ((int64_t{d} * 24 + h) * 60 + m) * 60 + s;
}

// The fraction to 1/scale, halves to even; carries into the next second at scale.
void roundFraction(CTimeSpan& span, double& fraction, double scale, bool checkRange) {
  // For example 0.125 at hundredths gives 12.5, then 12, and is stored as 0.12.
  const double k = std::nearbyint(fraction * scale);
  if (k >= scale) {
    // When the carry is refused, both span and fraction stay as they were, so the fraction remains
    // unrounded.
    if (checkRange && (span.GetTimeSpan() > kMaxSeconds - 1 || span.GetTimeSpan() < 1)) return;
    span += CTimeSpan(1);
    fraction = 0.0;
  } else {
    fraction = k / scale;
  }
}

// Minute (unit 60) or hour (unit 3600) rounding of whole seconds within 0 .. kMaxSeconds.
bool roundWholeUnit(CTimeSpan& span, int64_t unit) {
  const int64_t seconds = span.GetTimeSpan();
  const int64_t rest = seconds % unit;
  // Refuses near the maximum even if the value would round down, because the unit may be added
  // before the remainder is cut. The second test turns away negative spans of a unit or more.
  if (seconds > kMaxSeconds - unit || seconds < rest) return false;
  int64_t rounded = seconds;
  // Hours are decided by full minutes: 5399 seconds have 29 minutes past the hour and go down to
  // 3600, while 5400 have 30 and go up to 7200.
  const int64_t roundingPart = unit == 60 ? rest : rest / 60;
  if (roundingPart >= 30) rounded += unit;
  rounded -= rounded % unit;
  span = CTimeSpan(rounded);
  return true;
}

template <class Span>
CString formatParts(const Span& span, const CString& format) {
  CString pattern = format;
  std::string hourCode;
  // One hour code gets the special treatment below, and %h wins if both occur. A %H next to it is
  // then printed by the switch as two digits.
  if (pattern.find("%h") != std::string::npos) {
    hourCode = "%h";
  } else if (pattern.find("%H") != std::string::npos) {
    hourCode = "%H";
  }
  if (!hourCode.empty()) {
    for (size_t at = pattern.find(hourCode); at != std::string::npos;
         at = pattern.find(hourCode, at + 3)) {
      // The doubled percent sign comes out of the loop below as a plain %u, which marks the place
      // for the hour number. Searching on from at + 3 skips the marker just inserted.
      pattern.replace(at, 2, "%%u");
    }
  }
  CString text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      text += pattern[i];
      continue;
    }
    // A lone percent sign at the end of the pattern is dropped.
    if (++i >= pattern.size()) break;
    char buffer[32] = "";
    switch (pattern[i]) {
      case 'D':
        text += std::to_string(static_cast<long long>(span.GetDays()));
        break;
      // Reached only when the format also contains %h; otherwise each %H has already been replaced
      // by the marker.
      case 'H':
        std::snprintf(buffer, sizeof buffer, "%02d", span.GetHours());
        text += buffer;
        break;
      case 'M':
        std::snprintf(buffer, sizeof buffer, "%02d", span.GetMinutes());
        text += buffer;
        break;
      case 'S':
        std::snprintf(buffer, sizeof buffer, "%02d", span.GetSeconds());
        text += buffer;
        break;
      case '%':
        text += '%';
        break;
      // An unknown code vanishes together with its percent sign.
      default:
        break;
    }
  }
  if (!hourCode.empty()) {
    // With days in the format, the hours are those within the day; without them, they are the
    // total. A span of 1 day, 2 hours and 3 minutes prints as 26:03 for %H:%M and as 1 2:03 for %D
    // %H:%M. The number is not padded.
    const long long hours = format.find("%D") != std::string::npos
                                ? static_cast<long long>(span.GetHours())
                                : static_cast<long long>(span.GetTotalHours());
    const std::string number = std::to_string(hours);
    for (size_t at = text.find("%u"); at != std::string::npos; at = text.find("%u", at + number.size())) {
      text.replace(at, 2, number);
    }
  }
  return text;
}

}  // namespace

// Written out because MFC's CObject cannot be copied: the base is default-constructed and just the
// two members are taken over. A new member has to be added here and in the assignment.
CNvxTimeSpan::CNvxTimeSpan(const CNvxTimeSpan& other)
    : CObject(), span_(other.span_), fraction_(other.fraction_) {}

CNvxTimeSpan& CNvxTimeSpan::operator=(const CNvxTimeSpan& other) {
  span_ = other.span_;
  fraction_ = other.fraction_;
  return *this;
}

CNvxTimeSpan::CNvxTimeSpan(const CTimeSpan& span) : span_(span) {}
CNvxTimeSpan::CNvxTimeSpan(long seconds) : span_(seconds) {}
CNvxTimeSpan::CNvxTimeSpan(long days, int hours, int minutes, int seconds)
    : span_(days, hours, minutes, seconds) {}

CNvxTimeSpan::CNvxTimeSpan(double days) {
  long d = 0, h = 0, m = 0, s = 0;
  // The fraction is written straight into the member, and the whole parts become span_ afterwards.
  // Negative spans are accepted here, whereas SetMjd refuses them.
  CNvxTimeSpanHelper::Mjd2Hms(days, d, h, m, s, fraction_);
  span_ = CTimeSpan(secondsOfParts(d, h, m, s));
}

CNvxTimeSpan::CNvxTimeSpan(int weeks, const double& seconds) { SetGpsTimeSpan(weeks, seconds); }

// Weeks and seconds are joined into one number of days, so seconds may exceed a week: 1 week and
// 604800 seconds make 14 days, which GetGpsTimeSpan reports as 2 weeks and 0 seconds.
void CNvxTimeSpan::SetGpsTimeSpan(int weeks, const double& seconds) {
  *this = CNvxTimeSpan(weeks * 7.0 + seconds / 86400.0);
}

int CNvxTimeSpan::GetGpsTimeSpan(int& weeks, double& seconds) {
  const double days = Mjd();
  // Truncation toward zero gives weeks and seconds the same sign: -8 days are -1 week and -86400
  // seconds.
  weeks = static_cast<int>(std::trunc(days / 7.0));
  seconds = (days - weeks * 7.0) * 86400.0;
  return TRUE;
}

double CNvxTimeSpan::Mjd() const { return CNvxTimeSpanHelper::GetMjd(*this); }
void CNvxTimeSpan::Mjd(double days) { CNvxTimeSpanHelper::SetMjd(days, *this); }

double CNvxTimeSpan::Round(int flag) {
  // The flag is cast without a check; a value that matches no rounding case leaves the span as it
  // is, and its MJD is still returned.
  return CNvxTimeSpanHelper::Round(*this, static_cast<CNvxTimeSpanHelper::eRoundFlag>(flag));
}

CString CNvxTimeSpan::Format(const CString& format, int round) const {
  return CNvxTimeSpanHelper::Format(*this, format, static_cast<CNvxTimeSpanHelper::eRoundFlag>(round));
}

CString CNvxTimeSpan::Format(HINSTANCE module, UINT formatId, int round) const {
  std::string format;
  NvxLoadString(module, formatId, format);
  return Format(format, round);
}

double CNvxTimeSpanHelper::GetMjd(const COleDateTimeSpan& span) { return span.GetTotalDays(); }
double CNvxTimeSpanHelper::GetMjd(const CTimeSpan& span) {
  return static_cast<double>(span.GetTimeSpan()) / 86400.0;
}
double CNvxTimeSpanHelper::GetMjd(const CNvxTimeSpan& span) {
  return (static_cast<double>(span.span_.GetTimeSpan()) + span.fraction_) / 86400.0;
}

void CNvxTimeSpanHelper::Mjd2Hms(const double& days, long& d, long& h, long& m, long& s,
                                 double& fracSecond) {
  double whole = 0.0;
  // modf gives both parts the sign of days, so for a negative span every part comes out zero or
  // negative: -1.25 becomes -1 day and -6 hours.
  const double f = std::modf(days, &whole);
  d = static_cast<long>(whole);
  double t = f * 86400.0;
  // A count within a microsecond of a whole second is that second: 2 weeks and 3600 s
  // arrive as 1213199.99999999 s and must not lose a second to the truncation below.
  const double nearest = std::nearbyint(t);
  // Must come before the split into whole seconds and fraction, otherwise the fraction would come
  // out just below 1 instead of 0.
  if (std::fabs(t - nearest) < kSnapSeconds) t = nearest;
  double secondsWhole = 0.0;
  fracSecond = std::modf(t, &secondsWhole);
  long n = static_cast<long>(secondsWhole);
  // The snap can complete a full day: 0.999999999999 days snap to 86400 seconds, which must become
  // 1 day and 0 hours, not 24 hours.
  if (n == 86400 || n == -86400) {
    d += n > 0 ? 1 : -1;
    n = 0;
  }
  h = n / 3600;
  m = (n - h * 3600) / 60;
  s = (n - h * 3600) % 60;
}

void CNvxTimeSpanHelper::SetMjd(double days, COleDateTimeSpan& span) { span.SetDays(days); }

void CNvxTimeSpanHelper::SetMjd(double days, CTimeSpan& span) {
  // Refuses negative values, values above the maximum and, through the negated test, NaN; span
  // then keeps its old content. The OLE form above has no such limit.
  if (!(days >= 0.0 && days <= MaxCTimeSpanAsMjd())) return;
  span = CTimeSpan(static_cast<int64_t>(days * 86400.0));
}

void CNvxTimeSpanHelper::SetMjd(double days, CNvxTimeSpan& span) {
  if (!(days >= 0.0 && days <= MaxCTimeSpanAsMjd())) return;
  span = CNvxTimeSpan(days);
}

double CNvxTimeSpanHelper::Round(COleDateTimeSpan& span, eRoundFlag flag) {
  if (flag == eRoundMinute || flag == eRoundHour) {
    const bool minute = flag == eRoundMinute;
    const int part = minute ? span.GetSeconds() : span.GetMinutes();
    double days = span.GetTotalDays();
    // One minute or hour, expressed in days, is added from 30 up, and the parts below the unit are
    // cut afterwards. To the hour, 1:45:20 becomes 2:45:20, loses 45 * 60 + 20 = 2720 seconds and
    // ends at 2:00:00.
    if (part >= 30) days += minute ? 1.0 / 1440.0 : 1.0 / 24.0;
    // The smaller parts are read from the carried span, so that what is cut matches the value it
    // is cut from.
    COleDateTimeSpan carried(days);
    const int64_t drop = minute ? carried.GetSeconds() : carried.GetMinutes() * 60 + carried.GetSeconds();
    span.SetDays(static_cast<double>(carried.GetRoundedSeconds() - drop) / 86400.0);
  }
  return GetMjd(span);
}

double CNvxTimeSpanHelper::Round(CTimeSpan& span, eRoundFlag flag) {
  // The result of roundWholeUnit is not passed on: a refused rounding shows only in the unchanged
  // MJD.
  if (flag == eRoundMinute) roundWholeUnit(span, 60);
  if (flag == eRoundHour) roundWholeUnit(span, 3600);
  return GetMjd(span);
}

double CNvxTimeSpanHelper::Round(CNvxTimeSpan& span, eRoundFlag flag) {
  switch (flag) {
    case eRoundSecond: {
      const int64_t seconds = span.span_.GetTimeSpan();
      // Spans under one second or at the maximum are left alone, fraction included, so 0.7 seconds
      // stays 0.7.
      if (seconds > kMaxSeconds - 1 || seconds < 1) break;
      if (span.fraction_ >= 0.5) span.span_ += CTimeSpan(1);
      span.fraction_ = 0.0;
      break;
    }
    case eRoundMinute:
      // The fraction has no say in the direction: 29.9 seconds have 29 whole ones and go down to
      // 0. It is cleared only when the rounding was carried out.
      if (roundWholeUnit(span.span_, 60)) span.fraction_ = 0.0;
      break;
    case eRoundHour:
      if (roundWholeUnit(span.span_, 3600)) span.fraction_ = 0.0;
      break;
    case eRoundMilliseconds:
      roundFraction(span.span_, span.fraction_, 1000.0, false);
      break;
    case eRoundTenths:
      roundFraction(span.span_, span.fraction_, 10.0, true);
      break;
    case eRoundHundredths:
      roundFraction(span.span_, span.fraction_, 100.0, false);
      break;
    default:
      break;
  }
  return GetMjd(span);
}

int CNvxTimeSpanHelper::AddTimeSpan(COleDateTimeSpan& value, const COleDateTimeSpan& added,
                                    eRangeType range) {
  // The OLE range ends at DBL_MAX, so it is not tested at all.
  if (range != eOleDateTimeSpan) {
    double min = 0.0, max = 0.0;
    GetPhysicalRangeMjd(range, min, max);
    // Addition tests the upper bound and subtraction the lower one. addUnits therefore turns a
    // negative count into a subtraction of a positive amount, so that the right bound is checked.
    if (max - added.GetTotalDays() < value.GetTotalDays()) return FALSE;
  }
  value = value + added;
  return TRUE;
}

int CNvxTimeSpanHelper::AddTimeSpan(CTimeSpan& value, const CTimeSpan& added) {
  // The amount is taken off the maximum instead of added to value, so a positive amount is judged
  // before the sum exists. Reaching the maximum exactly is allowed.
  if (MaxCTimeSpan() - added < value) return FALSE;
  value += added;
  return TRUE;
}

int CNvxTimeSpanHelper::AddTimeSpan(CNvxTimeSpan& value, const CNvxTimeSpan& added) {
  if (MaxCTimeSpan() - added.span_ < value.span_) return FALSE;
  // Whole seconds alone are compared and added; value keeps its own fraction_.
  value.span_ += added.span_;
  return TRUE;
}

int CNvxTimeSpanHelper::SubtractTimeSpan(COleDateTimeSpan& value, const COleDateTimeSpan& subtracted,
                                         eRangeType range) {
  if (range != eOleDateTimeSpan) {
    double min = 0.0, max = 0.0;
    GetPhysicalRangeMjd(range, min, max);
    if (min + subtracted.GetTotalDays() > value.GetTotalDays()) return FALSE;
  }
  value = value - subtracted;
  return TRUE;
}

int CNvxTimeSpanHelper::SubtractTimeSpan(CTimeSpan& value, const CTimeSpan& subtracted) {
  // The subtraction may reach zero but not pass it: 60 seconds minus 60 is accepted, minus 61 is
  // refused and value stays at 60.
  if (MinCTimeSpan() + subtracted > value) return FALSE;
  value -= subtracted;
  return TRUE;
}

int CNvxTimeSpanHelper::SubtractTimeSpan(CNvxTimeSpan& value, const CNvxTimeSpan& subtracted) {
  if (MinCTimeSpan() + subtracted.span_ > value.span_) return FALSE;
  value.span_ -= subtracted.span_;
  return TRUE;
}

namespace {

template <class Span, class Add, class Subtract>
int addUnits(Span& value, int n, int64_t unitSeconds, Add add, Subtract subtract) {
  if (n == 0) return TRUE;
  // Widened before the sign changes, because the smallest int has no positive counterpart in 32
  // bits. A count of -3 with unit 60 calls subtract with 180.
  const int64_t count = n > 0 ? int64_t{n} : -int64_t{n};
  return n > 0 ? add(value, count * unitSeconds) : subtract(value, count * unitSeconds);
}

int addOle(COleDateTimeSpan& value, int n, int64_t unit, CNvxTimeSpanHelper::eRangeType range) {
  return addUnits(
      value, n, unit,
      [range](COleDateTimeSpan& v, int64_t s) {
        // The seconds go over to days, the unit in which the OLE span and its range checks work.
        return CNvxTimeSpanHelper::AddTimeSpan(v, COleDateTimeSpan(s / 86400.0), range);
      },
      [range](COleDateTimeSpan& v, int64_t s) {
        return CNvxTimeSpanHelper::SubtractTimeSpan(v, COleDateTimeSpan(s / 86400.0), range);
      });
}

template <class Span>
int addWhole(Span& value, int n, int64_t unit) {
  // Building Span from a CTimeSpan suits both types, and the type of the result then picks the
  // matching overload with its own range check.
  return addUnits(
      value, n, unit,
      [](Span& v, int64_t s) { return CNvxTimeSpanHelper::AddTimeSpan(v, Span(CTimeSpan(s))); },
      [](Span& v, int64_t s) { return CNvxTimeSpanHelper::SubtractTimeSpan(v, Span(CTimeSpan(s))); });
}

}  // namespace

int CNvxTimeSpanHelper::AddSeconds(COleDateTimeSpan& v, int n, eRangeType r) { return addOle(v, n, 1, r); }
int CNvxTimeSpanHelper::AddMinutes(COleDateTimeSpan& v, int n, eRangeType r) { return addOle(v, n, 60, r); }
int CNvxTimeSpanHelper::AddHours(COleDateTimeSpan& v, int n, eRangeType r) { return addOle(v, n, 3600, r); }
int CNvxTimeSpanHelper::AddDays(COleDateTimeSpan& v, int n, eRangeType r) { return addOle(v, n, 86400, r); }
int CNvxTimeSpanHelper::AddSeconds(CTimeSpan& v, int n) { return addWhole(v, n, 1); }
int CNvxTimeSpanHelper::AddMinutes(CTimeSpan& v, int n) { return addWhole(v, n, 60); }
int CNvxTimeSpanHelper::AddHours(CTimeSpan& v, int n) { return addWhole(v, n, 3600); }
int CNvxTimeSpanHelper::AddDays(CTimeSpan& v, int n) { return addWhole(v, n, 86400); }
int CNvxTimeSpanHelper::AddSeconds(CNvxTimeSpan& v, int n) { return addWhole(v, n, 1); }
int CNvxTimeSpanHelper::AddMinutes(CNvxTimeSpan& v, int n) { return addWhole(v, n, 60); }
int CNvxTimeSpanHelper::AddHours(CNvxTimeSpan& v, int n) { return addWhole(v, n, 3600); }
int CNvxTimeSpanHelper::AddDays(CNvxTimeSpan& v, int n) { return addWhole(v, n, 86400); }

void CNvxTimeSpanHelper::GetPhysicalRange(CTimeSpan& min, CTimeSpan& max) {
  min = MinCTimeSpan();
  max = MaxCTimeSpan();
}

void CNvxTimeSpanHelper::GetPhysicalRange(CNvxTimeSpan& min, CNvxTimeSpan& max) {
  min = CNvxTimeSpan(MinCTimeSpan());
  max = CNvxTimeSpan(MaxCTimeSpan());
}

// These bounds are in seconds, while GetPhysicalRangeMjd gives days. The parameters look alike, so
// mixing the two would be wrong by a factor of 86400.
void CNvxTimeSpanHelper::GetPhysicalRange(eRangeType range, double& min, double& max) {
  min = 0.0;
  switch (range) {
    case eOleDateTimeSpan:
      max = DBL_MAX;
      break;
    case eDateTimeSpanCtrl:
      // One second short of a day, 23:59:59, so this range never shows a day part.
      max = 86399.0;
      break;
    default:
      max = static_cast<double>(kMaxSeconds);
      break;
  }
}

void CNvxTimeSpanHelper::GetPhysicalRangeMjd(eRangeType range, double& min, double& max) {
  switch (range) {
    case eOleDateTimeSpan:
      min = MinOleDateTimeSpan();
      max = MaxOleDateTimeSpan();
      break;
    case eDateTimeSpanCtrl:
      min = MinDateTimeSpanCtrlAsMjd();
      max = MaxDateTimeSpanCtrlAsMjd();
      break;
    // Any other range value falls back to the limits of CTimeSpan, as in the two neighbouring
    // functions.
    default:
      min = MinCTimeSpanAsMjd();
      max = MaxCTimeSpanAsMjd();
      break;
  }
}

void CNvxTimeSpanHelper::GetPhysicalRange(eRangeType range, COleDateTimeSpan& min,
                                          COleDateTimeSpan& max) {
  switch (range) {
    case eOleDateTimeSpan:
      min = COleDateTimeSpan(MinOleDateTimeSpan());
      max = COleDateTimeSpan(MaxOleDateTimeSpan());
      break;
    case eDateTimeSpanCtrl:
      min = MinDateTimeSpanCtrlAsOleDateTimeSpan();
      max = MaxDateTimeSpanCtrlAsOleDateTimeSpan();
      break;
    default:
      min = MinCTimeSpanAsOleDateTimeSpan();
      max = MaxCTimeSpanAsOleDateTimeSpan();
      break;
  }
}

CString CNvxTimeSpanHelper::Format(const COleDateTimeSpan& span, const CString& format,
                                   eRoundFlag round) {
  // Only a null span gives empty text here.
  if (span.GetStatus() == COleDateTimeSpan::null) return CString();
  COleDateTimeSpan copy = span;
  // Rounding changes its argument, so it is done on a copy and the caller's span stays as it is.
  Round(copy, round);
  return formatParts(copy, format);
}

CString CNvxTimeSpanHelper::Format(const CTimeSpan& span, const CString& format, eRoundFlag round) {
  CTimeSpan copy = span;
  Round(copy, round);
  return formatParts(copy, format);
}

CString CNvxTimeSpanHelper::Format(const CNvxTimeSpan& span, const CString& format,
                                   eRoundFlag round) {
  CNvxTimeSpan copy = span;
  Round(copy, round);
  // No format code prints the fraction; it counts only through the rounding before. 59.7 seconds
  // rounded to seconds become 60 and print as 01:00 for %M:%S.
  return formatParts(copy.span_, format);
}

// Each bound is a local static, built on the first call. The returned references stay valid until
// the program ends, and other static objects may use them during start-up.
const CTimeSpan& CNvxTimeSpanHelper::MinCTimeSpan() {
  static const CTimeSpan bound(0);
  return bound;
}
const CTimeSpan& CNvxTimeSpanHelper::MaxCTimeSpan() {
  static const CTimeSpan bound(kMaxSeconds);
  return bound;
}
const double& CNvxTimeSpanHelper::MinCTimeSpanAsMjd() {
  static const double bound = 0.0;
  return bound;
}
const double& CNvxTimeSpanHelper::MaxCTimeSpanAsMjd() {
  // About 24855.13 days. It comes from the same constant as MaxCTimeSpan, so the limits in days
  // and in seconds move together.
  static const double bound = static_cast<double>(kMaxSeconds) / 86400.0;
  return bound;
}
const double& CNvxTimeSpanHelper::MinOleDateTimeSpan() {
  static const double bound = 0.0;
  return bound;
}
const double& CNvxTimeSpanHelper::MaxOleDateTimeSpan() {
  static const double bound = DBL_MAX;
  return bound;
}
const COleDateTimeSpan& CNvxTimeSpanHelper::MinCTimeSpanAsOleDateTimeSpan() {
  static const COleDateTimeSpan bound(0.0);
  return bound;
}
const COleDateTimeSpan& CNvxTimeSpanHelper::MaxCTimeSpanAsOleDateTimeSpan() {
  static const COleDateTimeSpan bound(static_cast<double>(kMaxSeconds) / 86400.0);
  return bound;
}
const COleDateTimeSpan& CNvxTimeSpanHelper::MinDateTimeSpanCtrlAsOleDateTimeSpan() {
  static const COleDateTimeSpan bound(0.0);
  return bound;
}
const COleDateTimeSpan& CNvxTimeSpanHelper::MaxDateTimeSpanCtrlAsOleDateTimeSpan() {
  // The same limit as the 86399.0 / 86400.0 below and the 86399.0 in GetPhysicalRange; the three
  // are written separately and must be changed together.
  static const COleDateTimeSpan bound(0, 23, 59, 59);
  return bound;
}
const double& CNvxTimeSpanHelper::MinDateTimeSpanCtrlAsMjd() {
  static const double bound = 0.0;
  return bound;
}
const double& CNvxTimeSpanHelper::MaxDateTimeSpanCtrlAsMjd() {
  static const double bound = 86399.0 / 86400.0;
  return bound;
}
