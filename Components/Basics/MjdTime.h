#pragma once
// An epoch as Modified Julian Day number plus milliseconds of that day. The converters keep
// every epoch in this form, so its arithmetic (truncations, carries, two date formulas
// valid from 1900-03-01 to 2100-02-28) is part of the contract with them.

#include <cstdint>

namespace mjd {

class time {
 public:
  // Indexes of the fixed rounding intervals.
  enum eRoundTo : int { e1ms = 0, e10ms, e100ms, e1s, e1min, e1h, e1us, e1ns };

  static constexpr double kMillisecondsPerDay = 86400000.0;
  static constexpr double kSecondsPerDay = 86400.0;
  static constexpr double kSecondsPerWeek = 604800.0;
  static constexpr long kGpsEpochMjd = 44244;
  static constexpr double kJulianDateOfMjd0 = 2400000.5;

  time();
  time(int gpsWeek, double secondsOfWeek);
  // The day of month carries the time of day as its fraction.
  time(int year, int month, double day);
  time(int year, int month, int day, int hour, int minute, double seconds);
  time(double mjd);
  time(const time& other) = default;
  virtual ~time() = default;

  time& operator=(const time& other) = default;
  time& operator=(double mjd);

  void Clear();
  bool IsSet() const { return day_ != 0; }

  long GetMjdDay() const { return day_; }
  double GetMjdFractMilliseconds() const { return fraction_; }
  void SetMjdDay(long day) { day_ = static_cast<std::int32_t>(day); }
  void SetMjdFractMilliseconds(double milliseconds) { fraction_ = milliseconds; }
  void SetAsMjd(long day, double fractMilliseconds);
  void SetAsMjdFract(long day, double fractionOfDay);
  double GetAsMjd() const;

  void SetAsDate(int year, int month, int day, int hour, int minute, double seconds);
  void GetAsDate(int& year, int& month, double& day) const;
  void GetAsDate(int& year, int& month, int& day, int& hour, int& minute, double& seconds) const;
  int GetDayOfYear() const;

  void SetAsGpsTime(int week, double secondsOfWeek);
  void GetAsGpsTime(int& week, double& secondsOfWeek) const;
  int GetGpsWeek() const;
  double GetGpsSeconds() const;

  void AddMilliseconds(double ms);
  void AddSeconds(double seconds);
  void AddMinutes(double minutes);
  void AddHours(double hours);
  void SubMilliseconds(double ms);
  void SubSeconds(double seconds);
  void SubMinutes(double minutes);
  void SubHours(double hours);
  void AddDays(long days);
  void SubDays(long days);

  // Intervals count from midnight of the day; RoundTo and RoundToUpper carry into the next day.
  // An interval that is not a positive number leaves the time unchanged.
  void RoundTo(double intervalMilliseconds);
  void RoundTo(eRoundTo interval);
  void RoundToLower(double intervalMilliseconds);
  void RoundToLower(eRoundTo interval);
  void RoundToUpper(double intervalMilliseconds);
  void RoundToUpper(eRoundTo interval);

  bool operator==(const time& other) const;
  bool operator!=(const time& other) const;
  bool operator<(const time& other) const;
  bool operator>(const time& other) const;
  bool operator<=(const time& other) const;
  bool operator>=(const time& other) const;

  // Seconds of 60 and more carry into the minute, minutes into the hour; lower bounds of
  // day, hour, minute and seconds are not checked.
  static bool IsValidDateTime(int year, int month, int day, int hour, int minute, double seconds);
  static bool IsValidDateTime(int gpsWeek, double secondsOfWeek);

 private:
  static long dayNumberOfDate(int year, int month, int day);
  static double intervalOf(eRoundTo interval);
  void addMilliseconds(double ms);
  void subMilliseconds(double ms);
  // Moves whole days out of a fraction of a day or more into the day number.
  void carryWholeDays();
  // Moves whole days of a negative fraction out of the day number.
  void borrowWholeDays();
  void moveDays(double days);

  std::int32_t day_ = 0;
  double fraction_ = 0.0;
};

}  // namespace mjd
