#pragma once
// The framework's point-in-time values as small types of ours: CTime, whole seconds since
// 1970-01-01 00:00:00 UTC in a signed 64-bit count whose calendar fields are the local ones
// (glibc's localtime_r and mktime under the process's TZ); the Windows records SYSTEMTIME
// (Basics' layout, the one definition) and FILETIME (platform/fs's, 100 ns since 1601 UTC).

#include "Components/Basics/WinTypes.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxTimeSpanTypes.h"
#include "platform/fs/FindFile.h"

#include <cstdint>
#include <ctime>

using FILETIME = platform::fs::FILETIME;

class NVX_API CTime {
 public:
  CTime() = default;
  CTime(int64_t seconds) : seconds_(seconds) {}
  // The local time of the fields through mktime (dst: the daylight-saving flag, -1 lets the
  // platform decide; fields out of range are normalised). Fields mktime refuses give -1.
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  // Now, from platform/process's clock (whole seconds).
  static CTime GetCurrentTime();

  int64_t GetTime() const { return seconds_; }
  // The local calendar fields; false when the platform cannot give them.
  bool GetLocalTm(std::tm& fields) const;
  // Local fields; -1 when they cannot be given.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;

  CTime operator+(CTimeSpan span) const { return CTime(seconds_ + span.GetTimeSpan()); }
  CTime operator-(CTimeSpan span) const { return CTime(seconds_ - span.GetTimeSpan()); }
  CTimeSpan operator-(CTime other) const { return CTimeSpan(seconds_ - other.seconds_); }
  CTime& operator+=(CTimeSpan span) { seconds_ += span.GetTimeSpan(); return *this; }
  CTime& operator-=(CTimeSpan span) { seconds_ -= span.GetTimeSpan(); return *this; }
  bool operator==(CTime other) const { return seconds_ == other.seconds_; }
  bool operator!=(CTime other) const { return seconds_ != other.seconds_; }
  bool operator<(CTime other) const { return seconds_ < other.seconds_; }
  bool operator>(CTime other) const { return seconds_ > other.seconds_; }
  bool operator<=(CTime other) const { return seconds_ <= other.seconds_; }
  bool operator>=(CTime other) const { return seconds_ >= other.seconds_; }

 private:
  int64_t seconds_ = 0;
};
