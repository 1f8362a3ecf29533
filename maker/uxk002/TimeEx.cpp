#include "maker/uxk002/TimeEx.h"

#include "platform/process/Clock.h"
#include "platform/strings/StringTable.h"

#include <chrono>
#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Days from 1858-11-17 (MJD 0) to 1970-01-01.
constexpr double kMjdOfUnixEpoch = 40587.0;

// The local broken-down time read as if it were UTC gives seconds of local time.
double localSeconds(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return static_cast<double>(timegm(&local));
}

}  // namespace

CTimeEx CTimeEx::GetCurrentTime() {
  auto now = platform::process::clock().now();
  CTimeEx value(std::chrono::system_clock::to_time_t(now));
  auto sub = now - std::chrono::system_clock::from_time_t(value.time_);
  value.fraction_ = std::chrono::duration<double>(sub).count();
  return value;
}

CTimeEx::CTimeEx(double mjd) {
  double localSecondsValue = (mjd - kMjdOfUnixEpoch) * kSecondsPerDay;
  double whole = std::floor(localSecondsValue + 1e-6);
  std::time_t asUtc = static_cast<std::time_t>(whole);
  std::tm fields{};
  gmtime_r(&asUtc, &fields);
  fields.tm_isdst = -1;
  time_ = std::mktime(&fields);
  fraction_ = std::max(0.0, localSecondsValue - whole);
}

double CTimeEx::Mjd() const { return (localSeconds(time_) + fraction_) / kSecondsPerDay + kMjdOfUnixEpoch; }

std::string CTimeEx::Format(const std::string& format, int mode) const {
  std::time_t rounded = time_;
  std::tm fields{};
  if (mode >= 0 && fraction_ >= 0.5) ++rounded;
  localtime_r(&rounded, &fields);
  // Rounding to the minute or the hour drops the smaller units, so a format that shows
  // them shows zeros rather than the seconds of the unrounded time.
  if (mode >= 1) {
    const int unit = mode == 1 ? 60 : 3600;
    const int past = mode == 1 ? fields.tm_sec : fields.tm_min * 60 + fields.tm_sec;
    rounded += (2 * past >= unit ? unit : 0) - past;
    localtime_r(&rounded, &fields);
  }
  char buffer[256];
  std::size_t length = std::strftime(buffer, sizeof buffer, format.c_str(), &fields);
  return std::string(buffer, length);
}

std::string CTimeEx::Format(unsigned formatId, int mode) const {
  return Format(platform::strings::loadStringGbk(formatId), mode);
}
