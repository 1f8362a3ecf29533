#pragma once
// CTimeEx: a local date and time to the second plus a fraction of a second, with the
// Modified Julian Date (days since 1858-11-17 00:00, of local time), GPS week and second,
// packed YYMMDD.hhmmss numbers, reading a text by a format, rounding and formatting.
// The office database compares and records the creation times of initial-data files
// with it. Apart from maker/uxk002's class of the same name.

#include <ctime>
#include <string>

namespace orvik {

class CTimeEx {
 public:
  CTimeEx();  // the current time (platform/process clock)
  explicit CTimeEx(std::time_t time);
  // Local fields; dst < 0 lets the system decide daylight saving.
  CTimeEx(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  CTimeEx(int gpsWeek, double gpsSeconds);
  explicit CTimeEx(double mjd);
  CTimeEx(const char* text, const char* format);
  virtual ~CTimeEx() = default;
  CTimeEx(const CTimeEx&) = default;
  CTimeEx& operator=(const CTimeEx&) = default;

  std::time_t GetTime() const { return m_time; }
  double GetFraction() const { return m_dFraction; }

  double Mjd() const;
  explicit operator double() const { return Mjd(); }
  void SetMjd(double mjd);
  double SetGps(int week, double seconds);
  int GetGps(int& week, double& seconds) const;
  double SetPacked(double packed);
  double SetText(const char* text, const char* format);
  double Round(int mode);
  std::string Format(const char* format, int mode) const;

  static double GpsToMjd(int week, double seconds);
  static double CalendarToMjd(int year, int month, int day, int hour, int minute, double seconds);
  static double PackedToMjd(double packed);
  static double NowMjd();
  static double NowUtcMjd();
  static double TimeZoneHours();

 private:
  void setLocal(int year, int month, int day, int hour, int minute, int second, int dst = -1);

  std::time_t m_time = 0;
  double m_dFraction = 0.0;
};

}  // namespace orvik
