#pragma once
// CNvxTimeHelper: the calendar and time-scale services of the library's points in time:
// Modified Julian Dates of calendar fields and back, the representable ranges, and GPS - UTC
// from the leap-second table (NvxLeapSecondTable). All members are static.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxTimeTypes.h"
#include "platform/ui/winapi/RuntimeClass.h"

class CNvxTime;
class CNvxTimeSpan;
class COleDateTime;

class NVX_API CNvxTimeHelper : public CObject {
  DECLARE_DYNAMIC(CNvxTimeHelper)

 public:
  // 0 the OLE date (100-01-01 .. 9999-12-31 00:00), 1 the date/time picker (1601-01-01 ..
  // 9999-12-31 00:00), 2 and any other value the library's calendar time (1970-01-02 00:00 ..
  // 2030-01-18 23:59:59, local time).
  enum eRangeType : int { eOleDateTime = 0, eDateTimeCtrl = 1, eCTime = 2 };

  // 0 second, 1 minute, 2 hour, 3 milliseconds, 4 tenths, 5 hundredths, others nothing;
  // bit 0x80 is ignored by rounding (the formats drop the codes below the unit).
  enum eRoundFlag : int {
    eRoundSecond = 0,
    eRoundMinute = 1,
    eRoundHour = 2,
    eRoundMilliseconds = 3,
    eRoundTenths = 4,
    eRoundHundredths = 5,
    eRoundDropCodes = 0x80,
  };

  CNvxTimeHelper() = default;

  // MJD of the local fields (with the fraction of a second for CNvxTime); 0.0 when the
  // platform gives no local fields.
  static double GetMjd(const CTime& value);
  static double GetMjd(const CNvxTime& value);
  // Within the calendar-time range (bounds included) the value takes the fields of mjd;
  // CTime keeps whole seconds. Outside it nothing changes.
  static void SetMjd(double mjd, CTime& value);
  static void SetMjd(double mjd, CNvxTime& value);

  static int DatePartLess(const CTime& a, const CTime& b);
  static int DatePartEqual(const CTime& a, const CTime& b);
  static int DatePartGreater(const CTime& a, const CTime& b);
  static int TimePartLess(const CTime& a, const CTime& b);
  static int TimePartEqual(const CTime& a, const CTime& b);
  static int TimePartGreater(const CTime& a, const CTime& b);
  static int DatePartLess(const CNvxTime& a, const CNvxTime& b);
  static int DatePartEqual(const CNvxTime& a, const CNvxTime& b);
  static int DatePartGreater(const CNvxTime& a, const CNvxTime& b);
  // Hour, minute, second, then the fractions.
  static int TimePartLess(const CNvxTime& a, const CNvxTime& b);
  static int TimePartEqual(const CNvxTime& a, const CNvxTime& b);
  static int TimePartGreater(const CNvxTime& a, const CNvxTime& b);

  // Rounds in place (CTime: minutes and hours only); returns GetMjd of the result.
  static double Round(CTime& value, eRoundFlag flag);
  static double Round(CNvxTime& value, eRoundFlag flag);

  // FALSE, value unchanged, when the result would leave the calendar-time range. A negative
  // span is taken away (added) as its opposite; CNvxTime adds the span's whole seconds only.
  static int AddTimeSpan(CTime& value, const CTimeSpan& span);
  static int AddTimeSpan(CNvxTime& value, const CNvxTimeSpan& span);
  static int SubtractTimeSpan(CTime& value, const CTimeSpan& span);
  static int SubtractTimeSpan(CNvxTime& value, const CNvxTimeSpan& span);
  static int AddSeconds(CTime& value, int n);
  static int AddMinutes(CTime& value, int n);
  static int AddHours(CTime& value, int n);
  static int AddDays(CTime& value, int n);
  static int AddWeeks(CTime& value, int n);
  static int AddSeconds(CNvxTime& value, int n);
  static int AddMinutes(CNvxTime& value, int n);
  static int AddHours(CNvxTime& value, int n);
  static int AddDays(CNvxTime& value, int n);
  static int AddWeeks(CNvxTime& value, int n);
  // Calendar months; the day is kept, or clamped to the target month's last day.
  static int AddMonths(CTime& value, int n);
  static int AddMonths(CNvxTime& value, int n);
  static int AddYears(CTime& value, int n);
  static int AddYears(CNvxTime& value, int n);

  // 0 date and time, 1 date only, 2 time only.
  enum eType { eDateTime = 0, eDate = 1, eTime = 2 };
  // Empty for an empty format; else a rounded copy in the format (with bit 0x80: "%S", and
  // for hours "%M" too, cut from the format, one trailing ':' dropped). Empty when the
  // local fields cannot be had or the text passes 127 characters.
  static CString Format(const CTime& value, const CString& format, eRoundFlag round);
  static CString Format(const CNvxTime& value, const CString& format, eRoundFlag round);
  static CString Format(const CNvxTime& value, eRoundFlag round);
  static CString FormatDate(const CNvxTime& value, eRoundFlag round);
  static CString FormatTime(const CNvxTime& value, eRoundFlag round);
  // The OLE date's fields (no time zone: "%z" is +0000); "" for a null date, "Invalid
  // DateTime" for an invalid one.
  static CString Format(const COleDateTime& value, const CString& format, eRoundFlag round);
  static CString Format(const COleDateTime& value, eRoundFlag round);
  static CString FormatDate(const COleDateTime& value, eRoundFlag round);
  static CString FormatTime(const COleDateTime& value, eRoundFlag round);
  // The date part (before " %H", else " %#I") or time part (after it) of a format.
  static CString DatePartOf(const CString& format);
  static CString TimePartOf(const CString& format);
  // The current format as a date/time picker format of type.
  static CString GetNvxTimeFormat(eType type);
  static void ConvertNvxTimeFormatToDateTimeCtrl(CString& format);
  // Removes the first token from text, then trims blanks at both ends.
  static void CutString(const CString& token, CString& text);

  static void GetPhysicalRange(CTime& min, CTime& max);
  static void GetPhysicalRange(CNvxTime& min, CNvxTime& max);

  // MJD of calendar fields, the Gregorian correction applied to all years.
  static double MjdOfFields(long year, long month, long day, long hour, long minute, double second);
  // Calendar fields of an MJD; the time of day is split by truncation (a microsecond from a
  // whole second snaps to it, as in CNvxTimeSpanHelper::Mjd2Hms).
  static void Mjd2Ymd(const double& mjd, long& year, long& month, long& day, long& hour, long& minute,
                      long& second, double& fracSecond);
  static void GetPhysicalRange(eRangeType range, double& minMjd, double& maxMjd);
  // The first step of the month arithmetic: the target year and month of n months from
  // year-month, the day kept up to 28 (baseDay) and the days above it (excess).
  static void MonthTarget(long year, long month, long day, long n, long& targetYear, long& targetMonth,
                          long& baseDay, long& excess);

  // The OLE date's forms (NvxTimeHelperOle.cpp). Fields of a date that is not valid read as
  // -1. SetMjd keeps whole seconds and the OLE range; Round changes only minutes (1) and
  // hours (2) inside the OLE range; spans and calendar units keep the range of the type.
  static double GetMjd(const COleDateTime& value);
  static void SetMjd(double mjd, COleDateTime& value);
  static int DatePartLess(const COleDateTime& a, const COleDateTime& b);
  static int DatePartEqual(const COleDateTime& a, const COleDateTime& b);
  static int DatePartGreater(const COleDateTime& a, const COleDateTime& b);
  static int TimePartLess(const COleDateTime& a, const COleDateTime& b);
  static int TimePartEqual(const COleDateTime& a, const COleDateTime& b);
  static int TimePartGreater(const COleDateTime& a, const COleDateTime& b);
  static double Round(COleDateTime& value, eRoundFlag flag);
  static int AddTimeSpan(COleDateTime& value, const COleDateTimeSpan& span, eRangeType range);
  static int SubtractTimeSpan(COleDateTime& value, const COleDateTimeSpan& span, eRangeType range);
  static int AddSeconds(COleDateTime& value, int n, eRangeType range);
  static int AddMinutes(COleDateTime& value, int n, eRangeType range);
  static int AddHours(COleDateTime& value, int n, eRangeType range);
  static int AddDays(COleDateTime& value, int n, eRangeType range);
  static int AddWeeks(COleDateTime& value, int n, eRangeType range);
  static int AddMonths(COleDateTime& value, int n, eRangeType range);
  static int AddYears(COleDateTime& value, int n, eRangeType range);
  static void GetPhysicalRange(eRangeType range, COleDateTime& min, COleDateTime& max);
  static void GetPhysicalRange(eRangeType range, SYSTEMTIME& min, SYSTEMTIME& max);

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

 protected:
  // The calendar-time range 1970-01-02 00:00:00 .. 2030-01-18 23:59:59 in local time, taken
  // under the current TZ at each call.
  static CTime MinCTime();
  static CTime MaxCTime();
  static double MinCTimeAsMjd();
  static double MaxCTimeAsMjd();
};
