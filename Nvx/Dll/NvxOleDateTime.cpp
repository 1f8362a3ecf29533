/*
 * Converts between calendar fields and the stored OLE day number, and adds and compares dates. The
 * number and its status travel together: the field getters go through GetAsSystemTime, which
 * refuses a date that is not valid. Sums leave the stored form through Linear, add there and come
 * back through FromLinear, because before day 0 the stored form does not run in the order of time.
 */
#include "Nvx/Dll/NvxOleDateTime.h"

#include "Components/Basics/AutomationDate.h"
#include "Nvx/Dll/NvxTimeHelper.h"

#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;

// Linear days to the nearest second, so sums of spans do not drift by float noise.
double wholeSeconds(double linear) { return std::nearbyint(linear * kSecondsPerDay) / kSecondsPerDay; }

}  // namespace

COleDateTime::COleDateTime(double date) : m_dt(date) {
  SYSTEMTIME fields;
  // An invalid number stays in m_dt here, whereas SetDateTime resets it to 0.
  m_status = basics::systemTimeOfAutomationDate(date, fields) ? valid : invalid;
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
  SetDateTime(year, month, day, hour, minute, second);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  // Has to be decided on the int values: month 65537 would become 1 in the 16-bit field. A day
  // such as 30 February passes this test and is left to automationDateOf.
  const bool inRange = year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
                       hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
  SYSTEMTIME fields;
  fields.wYear = static_cast<std::uint16_t>(inRange ? year : 0);
  fields.wMonth = static_cast<std::uint16_t>(month);
  fields.wDay = static_cast<std::uint16_t>(day);
  fields.wHour = static_cast<std::uint16_t>(hour);
  fields.wMinute = static_cast<std::uint16_t>(minute);
  fields.wSecond = static_cast<std::uint16_t>(second);
  double date = 0.0;
  if (inRange && basics::automationDateOf(fields, date)) {
    m_dt = date;
    m_status = valid;
    return 0;
  }
  m_dt = 0.0;
  m_status = invalid;
  return 1;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& fields) const {
  SYSTEMTIME found;
  if (m_status != valid || !basics::systemTimeOfAutomationDate(m_dt, found)) return false;
  fields = found;
  return true;
}

// The fields are unsigned 16-bit values, so -1 cannot be mistaken for one. The getters below work
// the same way.
int COleDateTime::GetYear() const {
  SYSTEMTIME f;
  return GetAsSystemTime(f) ? f.wYear : -1;
}
int COleDateTime::GetMonth() const {
  SYSTEMTIME f;
  return GetAsSystemTime(f) ? f.wMonth : -1;
}
int COleDateTime::GetDay() const {
  SYSTEMTIME f;
  return GetAsSystemTime(f) ? f.wDay : -1;
}
int COleDateTime::GetHour() const {
  SYSTEMTIME f;
  return GetAsSystemTime(f) ? f.wHour : -1;
}
int COleDateTime::GetMinute() const {
  SYSTEMTIME f;
  return GetAsSystemTime(f) ? f.wMinute : -1;
}
int COleDateTime::GetSecond() const {
  SYSTEMTIME f;
  return GetAsSystemTime(f) ? f.wSecond : -1;
}

// Below 0 the fraction is turned round its whole day: the stored -1.75 is 1899-12-29 18:00, and 2
// * -1 + 1.75 gives -0.25, a quarter day before day 0.
double COleDateTime::Linear() const { return m_dt >= 0.0 ? m_dt : 2.0 * std::ceil(m_dt) - m_dt; }

COleDateTime COleDateTime::FromLinear(double linear) {
  const double rounded = wholeSeconds(linear);
  // floor, not truncation, so the time of day is 0 or more: -0.25 gives day -1 and time 0.75,
  // stored as -1.75.
  const double day = std::floor(rounded);
  const double timeOfDay = rounded - day;
  const COleDateTime near(rounded >= 0.0 || timeOfDay == 0.0 ? rounded : day - timeOfDay);
  // The stored value of the same fields, as a date made from them holds it (no float noise).
  SYSTEMTIME fields;
  // A result outside the supported years goes back as it is, already marked invalid.
  if (!near.GetAsSystemTime(fields)) return near;
  return COleDateTime(fields.wYear, fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
  COleDateTime sum = FromLinear(Linear() + span.GetTotalDays());
  // FromLinear judges only the number, so the operands' statuses are applied afterwards. A null
  // operand also makes the sum invalid.
  if (m_status != valid || span.GetStatus() != COleDateTimeSpan::valid) sum.m_status = invalid;
  return sum;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const {
  return *this + COleDateTimeSpan(-span.GetTotalDays());
}

int NvxCompare(const COleDateTime& first, const COleDateTime& second) {
  if (first.m_dt == second.m_dt) return 0;
  // Raw values would misorder early dates: -1.25 is 06:00 and -1.75 is 18:00 of the same day, yet
  // -1.25 is the larger number. The statuses take no part.
  return first.Linear() < second.Linear() ? -1 : 1;
}

int NvxCompareDatePart(const COleDateTime& first, const COleDateTime& second) {
  if (CNvxTimeHelper::DatePartEqual(first, second)) return 0;
  return CNvxTimeHelper::DatePartLess(first, second) ? -1 : 1;
}

int NvxCompareTimePart(const COleDateTime& first, const COleDateTime& second) {
  if (CNvxTimeHelper::TimePartEqual(first, second)) return 0;
  return CNvxTimeHelper::TimePartLess(first, second) ? -1 : 1;
}
