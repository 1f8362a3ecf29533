/*
 * Keeps a moment as a CTime in whole seconds, a fraction of a second and a zone in hours, and
 * converts it to and from other time scales. The modified Julian date is the hub: GPS weeks and
 * packed stamps are turned into one, which CNvxTimeHelper then stores in the object. The
 * comparison operators go through MjdUTC, so times with different zones are compared as moments.
 * The constructors other than the copy take the zone from a process-wide value that is determined
 * once, on first use.
 */
#include "Nvx/Dll/NvxTime.h"

#include "Nvx/Dll/NvxCompare.h"
#include "Nvx/Dll/NvxTimeHelper.h"
#include "platform/process/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

IMPLEMENT_DYNAMIC(CNvxTime, CObject)

namespace {

constexpr double kGpsOriginMjd = 44244.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr uint64_t kFileTimeTicksPerSecond = 10000000u;
constexpr int64_t kFileTimeSecondsTo1970 = 11644473600;

// The fields of a packed stamp YYMMDD.hhmmss. The time of day is read from the fraction
// scaled to whole units, snapped to the nearest whole unit when within float noise, so
// that 30415.123045 gives 12:30:45 and not 12:30:44.999.
struct PackedStamp {
  long year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0.0;
};

bool unpackStamp(double stamp, PackedStamp& out) {
  // The isfinite test also keeps NaN out, which would pass both range comparisons and then be cast
  // to long.
  if (!std::isfinite(stamp) || stamp < 0.0 || stamp >= 1e9) return false;
  double whole = 0.0;
  double timeOfDay = std::modf(stamp, &whole) * 1e6;
  const double nearest = std::nearbyint(timeOfDay);
  if (std::fabs(timeOfDay - nearest) < 1e-3) timeOfDay = nearest;
  // For 30415.123045 the whole part 30415 splits into year 3, month 4 and day 15, and the scaled
  // time 123045 into 12, 30 and 45. The year stays as written here; the callers add the century.
  out.year = static_cast<long>(std::floor(whole / 10000.0));
  out.month = static_cast<long>(std::floor(std::fmod(whole, 10000.0) / 100.0));
  out.day = static_cast<long>(std::fmod(whole, 100.0));
  out.hour = static_cast<long>(std::floor(timeOfDay / 10000.0));
  out.minute = static_cast<long>(std::floor(std::fmod(timeOfDay, 10000.0) / 100.0));
  out.seconds = std::fmod(timeOfDay, 100.0);
  return true;
}

double mjdOfStamp(const PackedStamp& s) {
  return CNvxTime::Mjd(static_cast<int>(s.year), static_cast<int>(s.month), static_cast<int>(s.day),
                       static_cast<int>(s.hour), static_cast<int>(s.minute), s.seconds);
}

}  // namespace

CNvxTime::CNvxTime() : time_(CTime::GetCurrentTime()), zone_(StaticSystemTimeZone()) {}

CNvxTime::CNvxTime(const CNvxTime& other)
    : CObject(), time_(other.time_), fraction_(other.fraction_), zone_(other.zone_) {}

CNvxTime::CNvxTime(const CTime& time) : time_(time), zone_(StaticSystemTimeZone()) {}

CNvxTime::CNvxTime(int64_t seconds) : time_(seconds), zone_(StaticSystemTimeZone()) {}

CNvxTime::CNvxTime(int year, int month, int day, int hour, int minute, int second, int dst)
    : time_(year, month, day, hour, minute, second, dst), zone_(StaticSystemTimeZone()) {}

// The date packs years since 1980 above bit 9, the month in four bits and the day in five; the
// time packs hour, minute and two-second units. A date of 0x2E8F gives 1980 + 23 = 2003, month 4,
// day 15. Seconds therefore come out even.
CNvxTime::CNvxTime(unsigned short dosDate, unsigned short dosTime, int dst)
    : time_(1980 + (dosDate >> 9), (dosDate >> 5) & 0x0F, dosDate & 0x1F, dosTime >> 11, (dosTime >> 5) & 0x3F,
            2 * (dosTime & 0x1F), dst),
      zone_(StaticSystemTimeZone()) {}

CNvxTime::CNvxTime(const SYSTEMTIME& fields, int dst) : zone_(StaticSystemTimeZone()) {
  // Years below 1900 are not passed on, and the time keeps CTime's default value.
  if (fields.wYear < 1900) return;
  time_ = CTime(fields.wYear, fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond, dst);
}

CNvxTime::CNvxTime(const FILETIME& fileTime, int /*dst*/) : zone_(StaticSystemTimeZone()) {
  const uint64_t ticks = (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
  // Windows converts no file time with the top bit set.
  if (ticks >> 63) return;
  // File times count 100-nanosecond ticks from 1601, so the offset moves the origin to 1970. The
  // integer division drops anything below a second, and the fraction is not filled from it.
  time_ = CTime(static_cast<int64_t>(ticks / kFileTimeTicksPerSecond) - kFileTimeSecondsTo1970);
}

CNvxTime::CNvxTime(CString text, CString format) : time_(0), zone_(StaticSystemTimeZone()) { ScanTime(text, format); }

CNvxTime::CNvxTime(int gpsWeek, double gpsSeconds) : time_(0), zone_(StaticSystemTimeZone()) {
  SetGpsTime(gpsWeek, gpsSeconds);
}

CNvxTime::CNvxTime(double mjd) : time_(0), zone_(StaticSystemTimeZone()) { Mjd(mjd); }

CNvxTime& CNvxTime::operator=(const CNvxTime& other) {
  if (this == &other) return *this;
  time_ = other.time_;
  fraction_ = other.fraction_;
  zone_ = other.zone_;
  return *this;
}

// Clears the fraction, which belonged to the old time, but keeps the object's zone.
CNvxTime& CNvxTime::operator=(const CTime& time) {
  time_ = time;
  fraction_ = 0.0;
  return *this;
}

CNvxTime& CNvxTime::operator=(const double& mjd) {
  Mjd(mjd);
  return *this;
}

void CNvxTime::SetTime(const CTime& time, double fraction) {
  time_ = time;
  fraction_ = fraction;
}

double CNvxTime::Mjd() const { return CNvxTimeHelper::GetMjd(*this); }

void CNvxTime::Mjd(double mjd) { CNvxTimeHelper::SetMjd(mjd, *this); }

// The zone is in hours east of UTC: with zone 8, a local 51544.5 becomes about 51544.1667. A time
// that cannot be broken into local fields yields 0.0, and that is the value the comparison
// operators then see.
double CNvxTime::MjdUTC() const {
  std::tm fields{};
  if (!GetLocalTm(fields)) return 0.0;
  return Mjd() - zone_ / 24.0;
}

void CNvxTime::MjdUTC(double mjd) { Mjd(mjd + zone_ / 24.0); }

double CNvxTime::GetMilliSeconds() const {
  std::tm fields{};
  const int second = GetLocalTm(fields) ? fields.tm_sec : 0;
  return (second + fraction_) * 1000.0;
}

double CNvxTime::Round(int flag) {
  return CNvxTimeHelper::Round(*this, static_cast<CNvxTimeHelper::eRoundFlag>(flag));
}

double CNvxTime::SetGpsTime(int week, double seconds) {
  const double mjd = GpsTime(week, seconds);
  Mjd(mjd);
  return mjd;
}

// Both outputs are written even when the result is 0. MJD 51544 is 7300 days after the origin,
// giving week 1042 and 518400 seconds. One day before the origin, truncation toward zero gives
// week 0 and -86400 seconds, which the range check refuses.
int CNvxTime::GetGpsTime(int& week, double& seconds) const {
  const double days = Mjd() - kGpsOriginMjd;
  week = static_cast<int>(std::trunc(days / 7.0));
  seconds = (days - week * 7.0) * kSecondsPerDay;
  return week >= 0 && seconds >= 0.0 && seconds <= 604800.0;
}

double CNvxTime::GpsTime(int week, double seconds) { return week * 7.0 + seconds / kSecondsPerDay + kGpsOriginMjd; }

double CNvxTime::Mjd(int year, int month, int day, int hour, int minute, double seconds, unsigned long& dayNumber,
                     double& dayFraction) {
  dayFraction = hour / 24.0 + minute / 24.0 / 60.0 + seconds / 24.0 / 3600.0;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year, where it shifts no later month.
  if (month < 3) {
    year -= 1;
    month += 12;
  }
  const long b = year / 100;
  // The b terms are the Gregorian century correction. For 1 January 2000, counted as month 13 of
  // 1999 with b = 19, this is 730134 + 428 + 4 - 19 + 1 - 679004 = 51544.
  const double days = std::trunc(365.25 * year) + std::trunc(30.6001 * (month + 1)) + b / 4 - b + day - 679004;
  // Passes through long because converting a negative double straight to an unsigned type is
  // undefined.
  dayNumber = static_cast<unsigned long>(static_cast<long>(days));
  return days + dayFraction;
}

double CNvxTime::Mjd(int year, int month, int day, int hour, int minute, double seconds) {
  unsigned long dayNumber = 0;
  double dayFraction = 0.0;
  return Mjd(year, month, day, hour, minute, seconds, dayNumber, dayFraction);
}

// Leaves this object's time alone and returns 0.0 for a stamp that cannot be unpacked. Year 49
// becomes 2049 and 50 becomes 1950, while a year of 100 or more is taken as complete.
double CNvxTime::CduFilestamp(double stamp) {
  PackedStamp s;
  if (!unpackStamp(stamp, s)) return 0.0;
  if (s.year < 50) s.year += 2000;
  else if (s.year < 100) s.year += 1900;
  return mjdOfStamp(s);
}

// A stamp that cannot be unpacked leaves the time unchanged and returns its current date. The
// century split differs from CduFilestamp's: 70 becomes 2070 and 71 becomes 1971.
double CNvxTime::SetCduFilestamp(double stamp) {
  PackedStamp s;
  if (!unpackStamp(stamp, s)) return Mjd();
  s.year += s.year <= 70 ? 2000 : 1900;
  const double mjd = mjdOfStamp(s);
  Mjd(mjd);
  return mjd;
}

double CNvxTime::CurrentTime() { return CNvxTime().Mjd(); }

double CNvxTime::CurrentTimeUTC(int withDaylight) { return CurrentTime() - SystemTimezoneMjd(withDaylight); }

// Returns the standard offset in hours east of UTC, so a timezone of -28800 gives 8.0, and reports
// daylight saving separately as 1.0 or 0.0. The tzset call has to come first, because localtime_r
// is not required to load the zone settings.
double CNvxTime::LocalTimeZone(double& daylight) {
  ::tzset();
  const std::time_t now = std::chrono::system_clock::to_time_t(platform::process::clock().now());
  std::tm fields{};
  daylight = ::localtime_r(&now, &fields) != nullptr && fields.tm_isdst > 0 ? 1.0 : 0.0;
  // glibc's timezone is the standard offset in seconds west of UTC.
  return -static_cast<double>(::timezone) / 3600.0;
}

double CNvxTime::SystemTimezone(int withDaylight) {
  // Has to run before the daylight value is read, since its first call is what fills that value
  // in.
  const double zone = StaticSystemTimeZone();
  return withDaylight ? zone + StaticSystemDaylight() : zone;
}

double CNvxTime::SystemTimezoneMjd(int withDaylight) { return SystemTimezone(withDaylight) / 24.0; }

double CNvxTime::SystemDaylight() { return StaticSystemDaylight(); }

double CNvxTime::SystemDaylightMjd() { return SystemDaylight() / 24.0; }

// The initialiser runs once, so a later change of the system zone is not picked up. Writing
// through the reference affects objects constructed afterwards; existing ones hold their own zone.
double& CNvxTime::StaticSystemTimeZone() {
  static double zone = LocalTimeZone(StaticSystemDaylight());
  return zone;
}

double& CNvxTime::StaticSystemDaylight() {
  static double daylight = 0.0;
  return daylight;
}

int CNvxTime::operator==(const CNvxTime& other) const { return NvxIsEqual(MjdUTC(), other.MjdUTC()) ? 1 : 0; }

int CNvxTime::operator!=(const CNvxTime& other) const { return *this == other ? 0 : 1; }

// Equality is excluded first, so times that NvxIsEqual accepts as equal are neither less nor
// greater, even if their doubles differ slightly.
int CNvxTime::operator<(const CNvxTime& other) const {
  return !(*this == other) && MjdUTC() < other.MjdUTC() ? 1 : 0;
}

int CNvxTime::operator>(const CNvxTime& other) const {
  return !(*this == other) && MjdUTC() > other.MjdUTC() ? 1 : 0;
}

int CNvxTime::operator<=(const CNvxTime& other) const { return NvxIsLessOrEqual(MjdUTC(), other.MjdUTC()); }

int CNvxTime::operator>=(const CNvxTime& other) const {
  return MjdUTC() > other.MjdUTC() || *this == other ? 1 : 0;
}

// Returns -1, 0 or 1. Equality must be tested first, because whatever is not less is reported as
// greater; the functions below follow the same pattern.
int NvxCompare(const CNvxTime& first, const CNvxTime& second) {
  if (first == second) return 0;
  return first < second ? -1 : 1;
}

int NvxCompareDatePart(const CNvxTime& first, const CNvxTime& second) {
  if (CNvxTimeHelper::DatePartEqual(first, second)) return 0;
  return CNvxTimeHelper::DatePartLess(first, second) ? -1 : 1;
}

int NvxCompareTimePart(const CNvxTime& first, const CNvxTime& second) {
  if (CNvxTimeHelper::TimePartEqual(first, second)) return 0;
  return CNvxTimeHelper::TimePartLess(first, second) ? -1 : 1;
}

// Compares CTime values directly, in whole seconds, with no fraction or zone involved.
int NvxCompare(const CTime& first, const CTime& second) {
  if (first == second) return 0;
  return first < second ? -1 : 1;
}

int NvxCompareDatePart(const CTime& first, const CTime& second) {
  if (CNvxTimeHelper::DatePartEqual(first, second)) return 0;
  return CNvxTimeHelper::DatePartLess(first, second) ? -1 : 1;
}

int NvxCompareTimePart(const CTime& first, const CTime& second) {
  if (CNvxTimeHelper::TimePartEqual(first, second)) return 0;
  return CNvxTimeHelper::TimePartLess(first, second) ? -1 : 1;
}
