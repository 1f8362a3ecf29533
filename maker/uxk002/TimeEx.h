#pragma once
// CTimeEx: a local date and time with its Modified Julian Date (days since 1858-11-17
// 00:00, local time, with the day fraction) and strftime-style formatting.

#include <ctime>
#include <string>

class CTimeEx {
 public:
  // The current time (from the process clock).
  static CTimeEx GetCurrentTime();
  explicit CTimeEx(std::time_t time = 0) : time_(time) {}
  // From an MJD of local time.
  explicit CTimeEx(double mjd);

  std::time_t GetTime() const { return time_; }
  double Mjd() const;
  // strftime codes of the local time (GBK text). mode 0 rounds to the second, 1 to the
  // minute, 2 to the hour before formatting.
  std::string Format(const std::string& format, int mode = 0) const;
  // The format is the string resource with that id.
  std::string Format(unsigned formatId, int mode = 0) const;

 private:
  std::time_t time_;
  double fraction_ = 0.0;  // part of a second below time_
};
