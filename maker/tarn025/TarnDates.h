#pragma once
// Dates of the code-list database: MJD of local time, and the interchange date record.

#include "maker/ivra015/Ivra015.h"

namespace tarn {

// False for a date that names no real day and time (month 13, 30 February, 24:00 …).
bool dateTimeToMjd(const _IVR_DATIME& dateTime, double& mjd);
// The date and time of an MJD, rounded to the second; false beyond the years 1 to 9999.
bool mjdToDateTime(double mjd, _IVR_DATIME& dateTime);

}  // namespace tarn
