/*
 * Converts between the second count and local calendar fields; each field getter runs its own
 * conversion through localField, so GetLocalTm is the cheaper way to read several.
 */
#include "Nvx/Dll/NvxTimeTypes.h"

#include "platform/process/Clock.h"

#include <chrono>

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0: January 2003 goes in as 103 and 0.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = dst;
  seconds_ = static_cast<int64_t>(std::mktime(&fields));
}

CTime CTime::GetCurrentTime() {
  const auto sinceEpoch = platform::process::clock().now().time_since_epoch();
  // floor rounds toward the past even before 1970: half a second before the epoch gives -1, not 0.
  return CTime(static_cast<int64_t>(std::chrono::floor<std::chrono::seconds>(sinceEpoch).count()));
}

bool CTime::GetLocalTm(std::tm& fields) const {
  const std::time_t t = static_cast<std::time_t>(seconds_);
  return ::localtime_r(&t, &fields) != nullptr;
}

namespace {

int localField(const CTime& time, int std::tm::*field, int offset) {
  std::tm fields{};
  // Returned before the offset is added, so a failed year reads -1 and not 1899.
  if (!time.GetLocalTm(fields)) return -1;
  return fields.*field + offset;
}

}  // namespace

int CTime::GetYear() const { return localField(*this, &std::tm::tm_year, 1900); }
int CTime::GetMonth() const { return localField(*this, &std::tm::tm_mon, 1); }
int CTime::GetDay() const { return localField(*this, &std::tm::tm_mday, 0); }
int CTime::GetHour() const { return localField(*this, &std::tm::tm_hour, 0); }
int CTime::GetMinute() const { return localField(*this, &std::tm::tm_min, 0); }
int CTime::GetSecond() const { return localField(*this, &std::tm::tm_sec, 0); }
