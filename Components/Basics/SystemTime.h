#pragma once
// A time of the computer's clock, UTC unless said otherwise. The clock is the process
// clock of platform/process.

#include "Components/Basics/TimeBase.h"

class CSystemTime : public CTimeBase {
 public:
  CSystemTime() = default;
  CSystemTime(int gpsWeek, double secondsOfWeek) : CTimeBase(gpsWeek, secondsOfWeek) {}
  CSystemTime(int year, int month, double day) : CTimeBase(year, month, day) {}
  CSystemTime(int year, int month, int day, int hour, int minute, double seconds)
      : CTimeBase(year, month, day, hour, minute, seconds) {}
  CSystemTime(double mjd) : CTimeBase(mjd) {}
  explicit CSystemTime(const DBTIMESTAMP& stamp) : CTimeBase(stamp) {}
  // The epoch with this time of week nearest to the current UTC time.
  explicit CSystemTime(unsigned long millisecondsOfWeek);
  CSystemTime(const CSystemTime&) = default;
  CSystemTime& operator=(const CSystemTime&) = default;
  ~CSystemTime() override = default;

  void SetToCurrentUTCTime();
  void SetToCurrentLocalTime();
  // The epoch with this time of week that lies nearest to the current UTC time; one exactly
  // half a week away stays in the current week.
  void SetWeekMilliseconds(unsigned long millisecondsOfWeek);
};
