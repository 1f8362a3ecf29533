/*
 * Converts calendar fields to a Modified Julian Date and back, and gives the limits of the time
 * types as such dates. The limits are computed from fields at each call, and nothing is stored.
 */
#include "Nvx/Dll/NvxTimeHelper.h"

#include "Nvx/Dll/NvxTimeSpan.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CNvxTimeHelper, CObject)

double CNvxTimeHelper::MjdOfFields(long year, long month, long day, long hour, long minute, double second) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day
  // last. 2000-01-01 becomes 1999, month 13, and gives 51544.
  if (month < 3) {
    year -= 1;
    month += 12;
  }
  const long b = year / 100;
  return std::trunc(365.25 * year) + std::trunc(30.6001 * (month + 1)) + b / 4 - b + 2 - 679006 + day +
         hour / 24.0 + minute / 1440.0 + second / 86400.0;
}

void CNvxTimeHelper::Mjd2Ymd(const double& mjd, long& year, long& month, long& day, long& hour, long& minute,
                             long& second, double& fracSecond) {
  double whole = 0.0;
  const double f = std::modf(mjd, &whole);
  // This is the whole Julian day number: 51544.25 gives 2451545, and the fraction rejoins the day
  // below.
  const double z = mjd + 1.0 - f + 2400000.0;
  const double alpha = std::trunc((z - 1867216.25) / 36524.25);
  const double a = z - 1720995.0 + alpha + 1.0 - std::trunc(alpha / 4.0);
  const double c = std::trunc((a - 122.1) / 365.25);
  year = static_cast<long>(c);
  const double r = a - std::trunc(365.25 * c);
  const double e = std::trunc(r / 30.6001);
  const double dayWithFraction = r - std::trunc(30.6001 * e) + f;
  month = static_cast<long>(e) - 1;
  // Undoes the shift of MjdOfFields: e = 14 is month 13, so January, and the year goes up by one.
  if (month > 12) month = static_cast<long>(e) - 13;
  if (month < 3) year += 1;
  long days = 0;
  CNvxTimeSpanHelper::Mjd2Hms(dayWithFraction, days, hour, minute, second, fracSecond);
  day = days;
}

void CNvxTimeHelper::GetPhysicalRange(eRangeType range, double& minMjd, double& maxMjd) {
  switch (range) {
    case eOleDateTime:
      minMjd = MjdOfFields(100, 1, 1, 0, 0, 0);
      maxMjd = MjdOfFields(9999, 12, 31, 0, 0, 0);
      break;
    case eDateTimeCtrl:
      minMjd = MjdOfFields(1601, 1, 1, 0, 0, 0);
      maxMjd = MjdOfFields(9999, 12, 31, 0, 0, 0);
      break;
    default:
      minMjd = MjdOfFields(1970, 1, 2, 0, 0, 0);
      maxMjd = MjdOfFields(2030, 1, 18, 23, 59, 59);
      break;
  }
}
