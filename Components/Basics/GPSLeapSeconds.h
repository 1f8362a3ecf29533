#pragma once
// GPS-UTC leap seconds. The process holds one value, shared with the suite's other
// processes through the registry value "GPSLeapSeconds" below HKLM "Software\Corvex\": it is
// read on first use (a missing value is stored with the leap seconds in force now, from the
// built-in table; a smaller stored value is raised to that in memory) and, when this process
// raised it through SetGPSLeapSeconds, merged back at the end so that the stored value only
// ever grows. The named lock "GPSLeapSeconds" guards every registry access.
//
// A value beyond the table's last leap second extends the table only from the day it is
// known to be in force, kept beside it as "GPSLeapSecondsFromMjd" (a Modified Julian Day):
// the day this process raised it, or, for a stored value without that day, the day it was
// first read. Data of earlier days keep the table's value.

#include "Components/Basics/MjdTime.h"

#include <atomic>
#include <span>

// One leap second of the built-in table: GPS - UTC in seconds from the first UTC day on.
struct GpsUtcLeapSecondStep {
  long firstMjd;  // first UTC day with the new value
  long gpsMinusUtc;
};

class CGPSLeapSeconds {
 public:
  static constexpr unsigned kLockWaitMs = 5000;

  // Reads the stored value, at least the leap seconds in force now.
  CGPSLeapSeconds();
  // Writes the value back when this process raised it above the stored one.
  ~CGPSLeapSeconds();
  CGPSLeapSeconds(const CGPSLeapSeconds&) = delete;
  CGPSLeapSeconds& operator=(const CGPSLeapSeconds&) = delete;

  long GetGPSLeapSeconds() const { return value_.load(); }
  // The table's value for the epoch's day; from the first day of the held value, the larger
  // of the two.
  long GetGPSLeapSeconds(const mjd::time& epoch) const;
  // Only an increase is taken (and reported as a warning); a smaller value is reported as
  // an error and ignored. An increase beyond the table is in force from today.
  void SetGPSLeapSeconds(long leapSeconds);

 private:
  std::atomic<long> value_{0};
  std::atomic<long> firstMjd_{0};
  std::atomic<bool> raised_{false};
};

// The built-in table in day order: 1 s from 1981-07-01 to 18 s from 2017-01-01 (GPS - UTC
// is 0 from the GPS origin, 1980-01-06, up to the first row).
std::span<const GpsUtcLeapSecondStep> GpsUtcLeapSecondSteps();
// GPS-UTC leap seconds in force on the day of the epoch, from the built-in table.
long GpsUtcTableLeapSeconds(const mjd::time& epoch);

// The process-wide value.
long GetGPSLeapSeconds();
void SetGPSLeapSeconds(long leapSeconds);
// The leap seconds for data of the given epoch: CGPSLeapSeconds::GetGPSLeapSeconds (epoch)
// of the process-wide value.
long GetGPSLeapSeconds(const mjd::time& epoch);
