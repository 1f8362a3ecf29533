/*
 * Converts between a calendar date record and a Modified Julian Date whose fraction is the time of
 * day. Both directions pass through a count of days since 1970-01-01, shifted by kMjdZero. One
 * helper turns a civil date into that count and the other turns it back, which also lets
 * dateTimeToMjd recognise days that do not exist.
 */
#include "maker/tarn025/TarnDates.h"

#include <cmath>
#include <cstdint>

namespace tarn {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years start in March here, which puts the leap day last: 15 February 2024 counts in year 2023.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// Works out as -40587, the first MJD day counted from 1970-01-01.
const std::int64_t kMjdZero = daysFromCivil(1858, 11, 17);

}  // namespace

bool dateTimeToMjd(const _IVR_DATIME& t, double& mjd) {
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59)
    return false;
  const std::int64_t days = daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  std::int64_t y = 0;
  unsigned m = 0;
  unsigned d = 0;
  // 30 February 2023 is counted on into 2 March and comes back as that, so the comparison rejects
  // it.
  civilFromDays(days, y, m, d);
  if (y != t.year || m != static_cast<unsigned>(t.month) || d != static_cast<unsigned>(t.day)) return false;
  const double seconds = t.hour * 3600.0 + t.minute * 60.0 + t.second;
  mjd = static_cast<double>(days - kMjdZero) + seconds / kSecondsPerDay;
  return true;
}

bool mjdToDateTime(double mjd, _IVR_DATIME& t) {
  if (!std::isfinite(mjd) || std::fabs(mjd) > 1e7) return false;
  // Rounding before the split makes 0.999999 midnight of the next day, not a second 60.
  const std::int64_t total = std::llround(mjd * kSecondsPerDay);
  // Rounds down below zero too: total -1 gives day -1 and rest 86399, which is 23:59:59.
  const std::int64_t days = (total >= 0 ? total : total - kSecondsPerDay + 1) / kSecondsPerDay;
  const std::int64_t rest = total - days * kSecondsPerDay;
  std::int64_t y = 0;
  unsigned m = 0;
  unsigned d = 0;
  civilFromDays(days + kMjdZero, y, m, d);
  if (y < 1 || y > 9999) return false;
  t = _IVR_DATIME{static_cast<std::int16_t>(y),           static_cast<std::int16_t>(m),
                  static_cast<std::int16_t>(d),           static_cast<std::int16_t>(rest / 3600),
                  static_cast<std::int16_t>(rest / 60 % 60), static_cast<std::int16_t>(rest % 60), 0};
  return true;
}

}  // namespace tarn
