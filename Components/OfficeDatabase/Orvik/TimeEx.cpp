/*
 * Converts between a time_t in local time, Modified Julian Date, GPS week and second, packed
 * numbers and text. The setters break their input into calendar fields and end in setLocal, where
 * mktime finds m_time; the part below a second goes apart into m_dFraction. Mjd goes the other
 * way, from m_time through localFields to CalendarToMjd.
 */
#include "Components/OfficeDatabase/Orvik/TimeEx.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/process/Clock.h"

namespace orvik {

namespace {

constexpr double kCalendarToMjd = 679006;
// The Julian date is MJD + 2400000.5. SetMjd works with whole days, so the half is left out here
// and the 1 it adds gives the day number at noon.
constexpr double kMjdToJulian = 2400000;
constexpr double kGpsEpochMjd = 44244;
constexpr double kSecondsPerDay = 86400;

std::tm localFields(std::time_t t) {
  std::tm fields{};
  // localtime_r fills the caller's struct, where localtime would share one static buffer between
  // threads.
  localtime_r(&t, &fields);
  return fields;
}

std::time_t nowSeconds() {
  return std::chrono::system_clock::to_time_t(platform::process::clock().now());
}

// Values outside what a date can hold (a damaged text or number) are kept within these
// bounds, so that no conversion overflows; what they yield is no valid date.
constexpr double kFieldLimit = 1e6;
constexpr double kMjdLimit = 1e7;
// 1e12 / 10000 is 1e8, the largest value toInt lets through, so the leading field of a packed
// number still fits an int.
constexpr double kPackedLimit = 1e12;

double bounded(double value, double limit) {
  // NaN compares false with both limits and would otherwise reach the casts to int.
  if (std::isnan(value)) return 0;
  return value > limit ? limit : (value < -limit ? -limit : value);
}

int toInt(double value) { return static_cast<int>(bounded(value, kFieldLimit * 100)); }

int boundedField(int value) { return static_cast<int>(bounded(value, kFieldLimit)); }

bool isMarkerOrDigit(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'A' || c == 'P' || c == 'M'; }

const char* skipSpace(const char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n') ++s;
  return s;
}

// Whole seconds of a day fraction into hour, minute and second; the rest below a second.
void splitDayFraction(double fraction, int& hour, int& minute, int& second, double& rest) {
  // A fraction of 0.53125 gives 45900 seconds: 12 hours, 45 minutes, 0 seconds and no rest.
  const double seconds = bounded(fraction, 1.0) * kSecondsPerDay;
  const long whole = static_cast<long>(seconds - std::fmod(seconds, 1.0));
  hour = static_cast<int>(whole / 3600);
  minute = static_cast<int>((whole % 3600) / 60);
  second = static_cast<int>(whole % 60);
  rest = std::fmod(seconds, 1.0);
}

}  // namespace

CTimeEx::CTimeEx() : m_time(nowSeconds()) {}
CTimeEx::CTimeEx(std::time_t time) : m_time(time) {}
CTimeEx::CTimeEx(int year, int month, int day, int hour, int minute, int second, int dst) {
  setLocal(year, month, day, hour, minute, second, dst);
}
CTimeEx::CTimeEx(int gpsWeek, double gpsSeconds) { SetGps(gpsWeek, gpsSeconds); }
CTimeEx::CTimeEx(double mjd) { SetMjd(mjd); }
CTimeEx::CTimeEx(const char* text, const char* format) { SetText(text, format); }

void CTimeEx::setLocal(int year, int month, int day, int hour, int minute, int second, int dst) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
  // mktime carries fields beyond their range over, so month 13 becomes January of the next year,
  // and returns -1 for a time it cannot represent. m_dFraction is left to the caller.
  m_time = std::mktime(&fields);
}

double CTimeEx::CalendarToMjd(int year, int month, int day, int hour, int minute, double seconds) {
  int y = boundedField(year);
  int m = boundedField(month);
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (m == 1 || m == 2) {
    y -= 1;
    m += 12;
  }
  // 2000-01-01 becomes y = 1999 and m = 13: 730134 - 679006 + 428 + (4 - 19 + 2) + 1 = 51544.
  return std::floor(365.25 * y) - kCalendarToMjd + toInt(30.6001 * (m + 1)) + (y / 400 - y / 100 + 2) +
         day + hour / 24.0 + minute / 1440.0 + seconds / kSecondsPerDay;
}

double CTimeEx::Mjd() const {
  const std::tm f = localFields(m_time);
  return CalendarToMjd(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec + m_dFraction);
}

void CTimeEx::SetMjd(double mjd) {
  mjd = bounded(mjd, kMjdLimit);
  const double f = std::fmod(mjd, 1.0);
  // The inverse of CalendarToMjd. For 51544: z = 2451545, a = 15, b = 730563, c = 1999, d = 429
  // and e = 14, so day 1, month 13 - 12 = 1 and year c + 1 = 2000.
  const double z = 1 + mjd - f + kMjdToJulian;
  const int a = toInt((z - 1867216.25) / 36524.25);
  const double b = z - 1720995 + 1 + a - a / 4;
  const int c = toInt((b - 122.1) / 365.25);
  const double d = b - std::floor(365.25 * c);
  const int e = toInt(d / 30.6001);
  const int day = toInt(d - toInt(30.6001 * e) + f);
  int month = e - 1;
  if (month > 12) month -= 12;
  const int year = (month == 1 || month == 2) ? c + 1 : c;
  int hour = 0, minute = 0, second = 0;
  double rest = 0;
  splitDayFraction(f, hour, minute, second, rest);
  setLocal(year, month, day, hour, minute, second);
  m_dFraction = rest;
}

double CTimeEx::GpsToMjd(int week, double seconds) { return kGpsEpochMjd + 7.0 * week + seconds / kSecondsPerDay; }

double CTimeEx::SetGps(int week, double seconds) {
  const double x = 7.0 * week + seconds / kSecondsPerDay;
  SetMjd(kGpsEpochMjd + x);
  // The sum as computed, not read back through Mjd: week 1 with 86400 seconds gives 44244 + 8 =
  // 44252.
  return kGpsEpochMjd + x;
}

int CTimeEx::GetGps(int& week, double& seconds) const {
  const double days = Mjd() - kGpsEpochMjd;
  // toInt cuts towards zero, so one day before the epoch gives week 0 with -86400 seconds, which
  // the range check answers with 0.
  week = toInt(days / 7);
  seconds = (days - 7.0 * week) * kSecondsPerDay;
  return week >= 0 && seconds >= 0 && seconds <= 604800;
}

namespace {

// The fields of a packed number YYMMDD.hhmmss (more decimals: fractions of a second).
struct PackedFields {
  int yy, mm, dd, hh, mi;
  double seconds;
};

PackedFields packedFields(double packed) {
  packed = bounded(packed, kPackedLimit);
  // 240315.123456 splits into 24, 3, 15, 12, 34 and about 56 seconds; each factor moves the wanted
  // pair of digits to just before the point.
  return {toInt(std::floor(packed / 10000)),         toInt(std::floor(std::fmod(packed, 10000) / 100)),
          toInt(std::floor(std::fmod(packed, 100))), toInt(std::floor(std::fmod(packed * 100, 100))),
          toInt(std::floor(std::fmod(packed * 10000, 100))), std::fmod(packed * 1000000, 100)};
}

}  // namespace

double CTimeEx::SetPacked(double packed) {
  const PackedFields f = packedFields(packed);
  const int ss = toInt(std::floor(f.seconds));
  // Two-digit years up to 70 belong to this century: 70 gives 2070, 71 gives 1971.
  setLocal(f.yy <= 70 ? f.yy + 2000 : f.yy + 1900, f.mm, f.dd, f.hh, f.mi, ss);
  m_dFraction = f.seconds - ss;
  return Mjd();
}

double CTimeEx::PackedToMjd(double packed) {
  const PackedFields f = packedFields(packed);
  // 49 gives 2049 and 50 gives 1950; from 100 on the number is the year itself, so 20240315 means
  // 2024.
  const int year = f.yy < 50 ? f.yy + 2000 : (f.yy < 100 ? f.yy + 1900 : f.yy);
  return CalendarToMjd(year, f.mm, f.dd, f.hh, f.mi, f.seconds);
}

// Walks the directives of format and the numbers of text side by side. Characters between
// directives are not compared: after each directive a run of digits and markers is skipped, then
// whatever separates it from the next, so "2026/01/02" also reads with "%Y-%m-%d". Fields that are
// not read stay 0.
double CTimeEx::SetText(const char* text, const char* format) {
  std::string fmt = skipSpace(format ? format : "");
  const char* rest = skipSpace(text ? text : "");
  int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
  bool twoDigitYear = true;
  bool haveDayNumber = false, haveSeconds = false;
  double dayNumber = 0, secondsNumber = 0;
  char marker[4] = {};
  m_dFraction = 0;
  for (std::size_t at = fmt.find('%'); at != std::string::npos; at = fmt.find('%')) {
    const char directive = at + 1 < fmt.size() ? fmt[at + 1] : '\0';
    // Blanked so that the next find moves on to the following directive.
    fmt[at] = ' ';
    int read = 0;
    switch (directive) {
      case 'd': case 'j': read = std::sscanf(rest, "%d", &day); break;
      case 'm': read = std::sscanf(rest, "%d", &month); break;
      case 'Y': read = std::sscanf(rest, "%d", &year); twoDigitYear = false; break;
      case 'y': read = std::sscanf(rest, "%d", &year); twoDigitYear = true; break;
      case 'H': case 'I': read = std::sscanf(rest, "%d", &hour); break;
      case 'M': read = std::sscanf(rest, "%d", &minute); break;
      case 'S': read = std::sscanf(rest, "%d", &second); break;
      case 'p': read = std::sscanf(rest, "%3s", marker); break;
      case 'D': read = std::sscanf(rest, "%lf", &dayNumber); haveDayNumber = read == 1; break;
      case 's': read = std::sscanf(rest, "%lf", &secondsNumber); haveSeconds = read == 1; break;
      default: break;
    }
    // The text is used up; the remaining directives would find nothing.
    if (read == EOF) break;
    while (*rest && isMarkerOrDigit(*rest)) ++rest;
    while (*rest && !isMarkerOrDigit(*rest)) ++rest;
  }
  day = boundedField(day);
  month = boundedField(month);
  year = boundedField(year);
  hour = boundedField(hour);
  minute = boundedField(minute);
  second = boundedField(second);
  if (twoDigitYear) year += year <= 70 ? 2000 : 1900;
  // 12 PM is noon already, so only hours below 12 move.
  if (std::strncmp(marker, "PM", 2) == 0 && hour < 12) hour += 12;
  if (haveDayNumber) {
    day = toInt(dayNumber);
    // A day number of 15.5 sets day 15 and 12:00:00 over any hour, minute and second read; a %s
    // number then replaces the second, hence this order.
    splitDayFraction(std::fmod(dayNumber, 1.0), hour, minute, second, m_dFraction);
  }
  if (haveSeconds) {
    second = toInt(secondsNumber);
    m_dFraction = bounded(std::fmod(secondsNumber, 1.0), 1.0);
  }
  const double fraction = m_dFraction;
  // toInt lets day and second reach 1e8, so they are bounded again to 1e6.
  setLocal(year, month, boundedField(day), boundedField(hour), boundedField(minute), boundedField(second));
  m_dFraction = fraction;
  return Mjd();
}

// A negative mode just drops the fraction, 0 rounds to the second, 1 also to the minute and 2 also
// to the hour. Each step sees the carry of the one before: 10:29:30 becomes 10:30:30 and, in mode
// 2, 11:30:30. Smaller fields are not cleared, so a format has to leave them out. Returns in days
// how far the time moved back.
double CTimeEx::Round(int mode) {
  const double before = Mjd();
  if (mode >= 0 && m_dFraction >= 0.5) m_time += 1;
  if (mode >= 1 && localFields(m_time).tm_sec >= 30) m_time += 60;
  if (mode >= 2 && localFields(m_time).tm_min >= 30) m_time += 3600;
  m_dFraction = 0;
  return before - Mjd();
}

std::string CTimeEx::Format(const char* format, int mode) const {
  CTimeEx rounded = *this;
  rounded.Round(mode);
  const std::tm fields = localFields(rounded.m_time);
  char buffer[512];
  // strftime returns 0 when the result does not fit the buffer, which yields an empty string.
  const std::size_t length = std::strftime(buffer, sizeof buffer, format ? format : "", &fields);
  return std::string(buffer, length);
}

double CTimeEx::TimeZoneHours() {
  const std::time_t now = nowSeconds();
  const std::tm local = localFields(now);
  // East of UTC positive, in hours with the minutes as a fraction; computed from the
  // signed offset so that zones less than an hour from UTC keep their sign.
  return static_cast<double>(local.tm_gmtoff) / 3600.0;
}

double CTimeEx::NowMjd() { return CTimeEx().Mjd(); }
// At six hours east of UTC this takes off 0.25 day.
double CTimeEx::NowUtcMjd() { return NowMjd() - TimeZoneHours() / 24; }

}  // namespace orvik
