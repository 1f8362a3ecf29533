#pragma once
// A time in the GPS time system. No operation applies leap seconds by itself.

#include "Components/Basics/TimeBase.h"

class CGPSTime : public CTimeBase {
 public:
  CGPSTime() = default;
  CGPSTime(int gpsWeek, double secondsOfWeek) : CTimeBase(gpsWeek, secondsOfWeek) {}
  CGPSTime(int year, int month, double day) : CTimeBase(year, month, day) {}
  CGPSTime(int year, int month, int day, int hour, int minute, double seconds)
      : CTimeBase(year, month, day, hour, minute, seconds) {}
  CGPSTime(double mjd) : CTimeBase(mjd) {}
  explicit CGPSTime(const DBTIMESTAMP& stamp) : CTimeBase(stamp) {}
  CGPSTime(const CGPSTime&) = default;
  CGPSTime& operator=(const CGPSTime&) = default;
  ~CGPSTime() override = default;
};
