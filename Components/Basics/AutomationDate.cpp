#include "Components/Basics/AutomationDate.h"

#include <cmath>
#include <ctime>

namespace basics {
namespace {

constexpr double kSecondsPerDay = 86400.0;

bool isLeapYear(int year) { return (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0); }

unsigned monthLength(int year, unsigned month) {
  static constexpr unsigned kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (month == 2 && isLeapYear(year)) ? 29 : kLengths[month - 1];
}

long long automationEpochDays() { return daysFromCivil(1899, 12, 30); }

SYSTEMTIME fieldsOf(const std::tm& broken, int milliseconds) {
  SYSTEMTIME t;
  t.wYear = static_cast<std::uint16_t>(broken.tm_year + 1900);
  t.wMonth = static_cast<std::uint16_t>(broken.tm_mon + 1);
  t.wDay = static_cast<std::uint16_t>(broken.tm_mday);
  t.wDayOfWeek = static_cast<std::uint16_t>(broken.tm_wday);
  t.wHour = static_cast<std::uint16_t>(broken.tm_hour);
  t.wMinute = static_cast<std::uint16_t>(broken.tm_min);
  // A leap second from the tz rules is shown as the last second of the minute.
  t.wSecond = static_cast<std::uint16_t>(broken.tm_sec > 59 ? 59 : broken.tm_sec);
  t.wMilliseconds = static_cast<std::uint16_t>(milliseconds);
  return t;
}

}  // namespace

long long daysFromCivil(int year, unsigned month, unsigned day) {
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

int weekdayOf(int year, unsigned month, unsigned day) {
  const long long days = daysFromCivil(year, month, day);
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

bool automationDateOf(const SYSTEMTIME& time, double& date) {
  if (time.wYear < 100 || time.wYear > 9999) return false;
  if (time.wMonth < 1 || time.wMonth > 12) return false;
  if (time.wDay < 1 || time.wDay > monthLength(time.wYear, time.wMonth)) return false;
  if (time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59) return false;
  const long long days = daysFromCivil(time.wYear, time.wMonth, time.wDay) - automationEpochDays();
  const double dayFraction = (time.wHour * 3600.0 + time.wMinute * 60.0 + time.wSecond) / kSecondsPerDay;
  date = days >= 0 ? static_cast<double>(days) + dayFraction : static_cast<double>(days) - dayFraction;
  return true;
}

bool systemTimeOfAutomationDate(double date, SYSTEMTIME& time) {
  if (!std::isfinite(date)) return false;
  double wholeDays = std::trunc(date);
  long long seconds = std::llround(std::fabs(date - wholeDays) * kSecondsPerDay);
  if (seconds >= static_cast<long long>(kSecondsPerDay)) {
    seconds -= static_cast<long long>(kSecondsPerDay);
    wholeDays += date >= 0 ? 1.0 : -1.0;
  }
  const std::chrono::sys_days day{std::chrono::days{static_cast<long long>(wholeDays) + automationEpochDays()}};
  const std::chrono::year_month_day ymd{day};
  const int year = static_cast<int>(ymd.year());
  if (year < 100 || year > 9999) return false;
  time.wYear = static_cast<std::uint16_t>(year);
  time.wMonth = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
  time.wDay = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));
  time.wDayOfWeek = static_cast<std::uint16_t>(weekdayOf(year, time.wMonth, time.wDay));
  time.wHour = static_cast<std::uint16_t>(seconds / 3600);
  time.wMinute = static_cast<std::uint16_t>(seconds / 60 % 60);
  time.wSecond = static_cast<std::uint16_t>(seconds % 60);
  time.wMilliseconds = 0;
  return true;
}

SYSTEMTIME utcFieldsOf(std::chrono::system_clock::time_point instant) {
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(instant);
  const auto days = std::chrono::floor<std::chrono::days>(ms);
  const std::chrono::year_month_day ymd{days};
  const std::chrono::hh_mm_ss<std::chrono::milliseconds> clock{ms - days};
  SYSTEMTIME t;
  t.wYear = static_cast<std::uint16_t>(static_cast<int>(ymd.year()));
  t.wMonth = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month()));
  t.wDay = static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()));
  t.wDayOfWeek = static_cast<std::uint16_t>(std::chrono::weekday{days}.c_encoding());
  t.wHour = static_cast<std::uint16_t>(clock.hours().count());
  t.wMinute = static_cast<std::uint16_t>(clock.minutes().count());
  t.wSecond = static_cast<std::uint16_t>(clock.seconds().count());
  t.wMilliseconds = static_cast<std::uint16_t>(clock.subseconds().count());
  return t;
}

SYSTEMTIME localFieldsOf(std::chrono::system_clock::time_point instant) {
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(instant);
  const auto seconds = std::chrono::floor<std::chrono::seconds>(ms);
  const std::time_t whole = static_cast<std::time_t>(seconds.time_since_epoch().count());
  std::tm broken{};
  // Picks up a changed TZ, as localtime() would.
  ::tzset();
  if (!::localtime_r(&whole, &broken)) return utcFieldsOf(instant);
  return fieldsOf(broken, static_cast<int>((ms - seconds).count()));
}

std::tm brokenDownOf(const SYSTEMTIME& t) {
  std::tm broken{};
  broken.tm_year = t.wYear - 1900;
  broken.tm_mon = t.wMonth - 1;
  broken.tm_mday = t.wDay;
  broken.tm_hour = t.wHour;
  broken.tm_min = t.wMinute;
  broken.tm_sec = t.wSecond;
  broken.tm_wday = weekdayOf(t.wYear, t.wMonth, t.wDay);
  broken.tm_yday = static_cast<int>(daysFromCivil(t.wYear, t.wMonth, t.wDay) - daysFromCivil(t.wYear, 1, 1));
  broken.tm_isdst = 0;
  return broken;
}

}  // namespace basics
