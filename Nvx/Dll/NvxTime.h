#pragma once
// CNvxTime: the library's point in time: whole seconds (CTime), a fraction of a second and
// a time-zone member (hours east of UTC, daylight saving not included). Its calendar fields
// are the local ones; Mjd() is the MJD of those fields plus the fraction. UTC is local time
// less the zone: MjdUTC() = Mjd() - Timezone() / 24. "Now" comes from platform/process's
// clock. Calendar arithmetic and rounding live in CNvxTimeHelper.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/NvxTimeTypes.h"
#include "platform/ui/winapi/RuntimeClass.h"

class CWnd;

class NVX_API CNvxTime : public CObject {
  DECLARE_DYNAMIC(CNvxTime)

 public:
  // The 32 library time formats, in table order (TimeFormatText).
  enum eTimeFormat { eFirstTimeFormat = 0, eLastTimeFormat = 31, eTimeFormatCount = 32 };

  // The current time, fraction 0.
  CNvxTime();
  CNvxTime(const CNvxTime& other);
  CNvxTime(const CTime& time);
  CNvxTime(int64_t seconds);
  // The local time of the fields (mktime; dst -1 lets the platform decide).
  CNvxTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  // An MS-DOS date/time pair: day bits 0-4, month 5-8, year 1980 + bits 9-15; seconds
  // 2 x bits 0-4, minute 5-10, hour 11-15.
  CNvxTime(unsigned short dosDate, unsigned short dosTime, int dst = -1);
  // Its fields as local time; a year before 1900 gives time 0.
  CNvxTime(const SYSTEMTIME& fields, int dst = -1);
  // The instant of the file time (whole seconds); one the platform cannot take gives time 0.
  CNvxTime(const FILETIME& fileTime, int dst = -1);
  // Time 0, then ScanTime on copies of the two.
  CNvxTime(CString text, CString format);
  CNvxTime(int gpsWeek, double gpsSeconds);
  CNvxTime(double mjd);

  CNvxTime& operator=(const CNvxTime& other);
  // The seconds; the fraction becomes 0, the zone stays.
  CNvxTime& operator=(const CTime& time);
  CNvxTime& operator=(const double& mjd);

  const CTime& GetTime() const { return time_; }
  // The local fields; false when the platform cannot give them.
  bool GetLocalTm(std::tm& fields) const { return time_.GetLocalTm(fields); }
  // Sets whole seconds and fraction at once (CNvxTimeHelper's setters).
  void SetTime(const CTime& time, double fraction);

  double Mjd() const;
  operator double() const { return Mjd(); }
  // Values outside the calendar-time range leave the value unchanged.
  void Mjd(double mjd);
  // 0.0 when the stored time has no local fields.
  double MjdUTC() const;
  void MjdUTC(double mjd);
  double Timezone() const { return zone_; }
  void Timezone(double hours) { zone_ = hours; }
  double GetFracSecond() const { return fraction_; }
  double GetMilliSeconds() const;
  double Round(int flag);

  double SetGpsTime(int week, double seconds);
  // Week truncated toward zero, seconds the rest; TRUE when week >= 0 and 0 <= seconds <= 604800.
  int GetGpsTime(int& week, double& seconds) const;
  static double GpsTime(int week, double seconds);

  static double Mjd(int year, int month, int day, int hour, int minute, double seconds, unsigned long& dayNumber,
                    double& dayFraction);
  static double Mjd(int year, int month, int day, int hour, int minute, double seconds);
  // A packed stamp YYMMDD.hhmmss: years 0-49 are 2000-2049, 50-99 1950-1999, 100 and
  // more as written.
  static double CduFilestamp(double stamp);
  // The same layout, years 0-70 as 2000-2070, all others plus 1900; sets the value.
  double SetCduFilestamp(double stamp);
  static double CurrentTime();
  static double CurrentTimeUTC(int withDaylight);

  // The platform's standard offset in hours east of UTC; daylight 1.0 when daylight saving
  // is in effect now, else 0.0.
  static double LocalTimeZone(double& daylight);
  static double SystemTimezone(int withDaylight);
  static double SystemTimezoneMjd(int withDaylight);
  static double SystemDaylight();
  static double SystemDaylightMjd();

  int operator==(const CNvxTime& other) const;
  int operator!=(const CNvxTime& other) const;
  int operator<(const CNvxTime& other) const;
  int operator>(const CNvxTime& other) const;
  int operator<=(const CNvxTime& other) const;
  int operator>=(const CNvxTime& other) const;

  // The library time format: the table text of an index (empty beyond 31); the current
  // text and index (loaded from the INI when not yet loaded); DefaultSettings keeps a valid
  // stored index, else stores and takes format; LoadCurrentTimeFormat reads the INI again
  // ("Time Format (###)", anything outside 0..31 is 0).
  static CString TimeFormatText(unsigned int index);
  static CString CurrentTimeFormat();
  static unsigned int CurrentTimeFormatIndex();
  static void DefaultSettings(eTimeFormat format);
  static void LoadCurrentTimeFormat();
  // Makes index current (anything outside 0..31 is 0) and writes it and its text to the
  // INI; answers the index current before. The store step of the format combo box's
  // SaveCurrentSelection, which adds the change message.
  static unsigned int SaveTimeFormat(unsigned int index);
  // The format combo box (NvxTimeFormatComboBox.h): filled with the current time in the 32
  // formats and the current one selected; its selection (0..31, else 0); saving it, with
  // WM_NVX_FORMAT_CHANGED_TIME (old, new index) to every window below pWndNotify when the
  // format changed.
  class CTimeFormatComboBox;
  void InitializeTimeFormatComboBox(CTimeFormatComboBox& combo) const;
  unsigned int GetCurrentSelection(const CTimeFormatComboBox& combo) const;
  void SaveCurrentSelection(const CTimeFormatComboBox& combo, CWnd* pWndNotify) const;
  // 1 when "%m" comes before "%d" or there is no "%d", else 0.
  int DateOrder() const;
  // The character before the year code; the third one when the year starts; else a blank.
  static char DateSeparator();

  // Texts in the C locale's names ("%b" Dec, "%p" PM), "%#d" and "%#I" without leading zero.
  CString Format(int round) const;
  CString Format(const CString& format, int round) const;
  CString Format(eTimeFormat format, int round) const;
  // The format is the string formatId of module (loaded with module as the resource
  // module); the value is rounded with round, no code is dropped.
  CString Format(HINSTANCE module, UINT formatId, int round) const;
  CString FormatDate(int round) const;
  CString FormatTime(int round) const;
  // UTC = local - zone: the value of Mjd() - zone / 24 in the format.
  CString FormatUTC(const CString& format, int round) const;
  CString FormatUTC(double zone, int round) const;
  CString FormatDateUTC(double zone, int round) const;
  CString FormatTimeUTC(double zone, int round) const;
  CString FormatUTC(int round) const;
  CString FormatDateUTC(int round) const;
  CString FormatTimeUTC(int round) const;
  CString FormatUTC(eTimeFormat format, int round) const;
  // ".123": the rounded fraction with 3 (round 4: 1, round 5: 2) decimals, leading digit cut.
  CString FormatFracSec(int round) const;
  // Reads text along the codes of format (their order only; "%#x" reads as "%x", an AM/PM
  // word is at most two characters) and sets the local time; returns Mjd(). Both change.
  double ScanTime(CString& text, CString& format);

 private:
  static double& StaticSystemTimeZone();
  static double& StaticSystemDaylight();
  static unsigned int& StaticCurrentTimeFormat();
  static CString& StaticCurrentTimeFormatString();

  CTime time_;
  double fraction_ = 0.0;
  double zone_ = 0.0;
};

NVX_API int NvxCompare(const CNvxTime& first, const CNvxTime& second);
NVX_API int NvxCompareDatePart(const CNvxTime& first, const CNvxTime& second);
NVX_API int NvxCompareTimePart(const CNvxTime& first, const CNvxTime& second);
NVX_API int NvxCompare(const CTime& first, const CTime& second);
NVX_API int NvxCompareDatePart(const CTime& first, const CTime& second);
NVX_API int NvxCompareTimePart(const CTime& first, const CTime& second);
