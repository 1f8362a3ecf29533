#pragma once
// An epoch (mjd::time) that is also persistable (12 bytes: day number, then milliseconds of
// the day as an IEEE double) and converts to the platform's time structures and texts.

#include "Components/Basics/IPersistData.h"
#include "Components/Basics/MjdTime.h"
#include "Components/Basics/WinTypes.h"

class CTimeBase : public mjd::time, public IPersistData {
 public:
  static constexpr int kImageSize = 12;

  CTimeBase() = default;
  CTimeBase(int gpsWeek, double secondsOfWeek) : mjd::time(gpsWeek, secondsOfWeek) {}
  CTimeBase(int year, int month, double day) : mjd::time(year, month, day) {}
  CTimeBase(int year, int month, int day, int hour, int minute, double seconds)
      : mjd::time(year, month, day, hour, minute, seconds) {}
  CTimeBase(double mjd) : mjd::time(mjd) {}
  explicit CTimeBase(const DBTIMESTAMP& stamp);
  CTimeBase(const CTimeBase&) = default;
  CTimeBase& operator=(const CTimeBase&) = default;
  ~CTimeBase() override = default;

  bool LoadData(const BYTE* buffer, std::size_t length) override;
  void SaveData(BYTE* buffer) override;
  int getSize() override { return kImageSize; }

  int GetGPSWeek() const { return GetGpsWeek(); }
  double GetGPSSecond() const { return GetGpsSeconds(); }
  // Milliseconds within the current minute of the GPS week.
  unsigned long GetFractionOfMinutes() const;

  // Fields clamped to their ranges; the fraction in billionths, never a whole second.
  void ToDbTimeStamp(DBTIMESTAMP& stamp) const;
  // Milliseconds rounded (0.9996 s gives 1 000); the day of week is left as it was.
  void ToSystemTime(SYSTEMTIME& time) const;
  // strftime codes over the date and the whole seconds; "Invalid DateTime" for a date the
  // platform's automation dates cannot hold. Names of days and months are English.
  CString Format(const char* format) const;
  // Date and time in the user's locale, "date time".
  CString FormatRegional() const;
  // 1 later, -1 earlier, 0 equal, compared field by field of the calendar date and time.
  int Compare(const CTimeBase& other, bool timeOfDayOnly, bool withoutSeconds) const;
};
