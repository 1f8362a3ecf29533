#pragma once
// CNvxTimeHelper: the calendar and time-scale services of the library's points in time:
// Modified Julian Dates of calendar fields and back, the representable ranges, and GPS - UTC
// from the leap-second table (NvxLeapSecondTable). All members are static.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/RuntimeClass.h"

class NVX_API CNvxTimeHelper : public CObject {
  DECLARE_DYNAMIC(CNvxTimeHelper)

 public:
  // 0 the OLE date (100-01-01 .. 9999-12-31 00:00), 1 the date/time picker (1601-01-01 ..
  // 9999-12-31 00:00), 2 and any other value the library's calendar time (1970-01-02 00:00 ..
  // 2030-01-18 23:59:59, local time).
  enum eRangeType { eOleDateTime = 0, eDateTimeCtrl = 1, eCTime = 2 };

  CNvxTimeHelper() = default;

  // MJD of calendar fields, the Gregorian correction applied to all years.
  static double MjdOfFields(long year, long month, long day, long hour, long minute, double second);
  // Calendar fields of an MJD; the time of day is split by truncation (a microsecond from a
  // whole second snaps to it, as in CNvxTimeSpanHelper::Mjd2Hms).
  static void Mjd2Ymd(const double& mjd, long& year, long& month, long& day, long& hour, long& minute,
                      long& second, double& fracSecond);
  static void GetPhysicalRange(eRangeType range, double& minMjd, double& maxMjd);

  // GPS - UTC in days in force at mjd (from 00:00 of a row's day); 0.0 before the first row.
  static double GetLeapSeconds(const double& mjd);
  // A new offset from the first day of January or July of the calendar-time range: TRUE when
  // known (not above the built-in rows' last value) or added and saved; FALSE for 51 s or
  // more, another day or a day out of range. A day already in the table keeps its value.
  static int AddLeapSeconds(const double& mjd, unsigned char leapSeconds);
  // The same from the navigation message: the current full GPS week, the 8-bit week of the
  // leap second (the nearest week with those low bits), its day number (1 = the Sunday that
  // starts the week) and the new offset.
  static int AddLeapSeconds(unsigned short gpsWeek, unsigned char weekLsf, unsigned char dayNumber,
                            unsigned char deltaTlsf);
};
