#pragma once
// COleDateTime: the framework's OLE date as a small value type of ours: days since
// 1899-12-30 in a double (before that day the whole part counts the day back and the
// fraction the time of day forward) and a status. Valid dates lie in years 100 to 9999;
// the calendar rules are Basics' automation-date helpers (the one home). Arithmetic and
// ordering work on the linear day count, so dates before 1899-12-30 order correctly.

#include "Components/Basics/WinTypes.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxTimeSpanTypes.h"

class NVX_API COleDateTime {
 public:
  enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTime() = default;
  // A date outside years 100 to 9999 is invalid.
  explicit COleDateTime(double date);
  COleDateTime(int year, int month, int day, int hour, int minute, int second);

  // 0 and a valid date for real fields of years 100 to 9999; else 1 and an invalid date.
  int SetDateTime(int year, int month, int day, int hour, int minute, int second);
  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }
  // The fields (to the nearest second); false, fields untouched, when the date is not valid.
  bool GetAsSystemTime(SYSTEMTIME& fields) const;
  // -1 for a date that is not valid.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;

  // Days since 1899-12-30 on a straight line (-0.75 is 1899-12-29 06:00), and back.
  double Linear() const;
  static COleDateTime FromLinear(double linear);

  COleDateTime operator+(const COleDateTimeSpan& span) const;
  COleDateTime operator-(const COleDateTimeSpan& span) const;
  bool operator==(const COleDateTime& other) const { return m_dt == other.m_dt; }
  bool operator!=(const COleDateTime& other) const { return m_dt != other.m_dt; }
  bool operator<(const COleDateTime& other) const { return Linear() < other.Linear(); }
  bool operator>(const COleDateTime& other) const { return Linear() > other.Linear(); }
  bool operator<=(const COleDateTime& other) const { return Linear() <= other.Linear(); }
  bool operator>=(const COleDateTime& other) const { return Linear() >= other.Linear(); }

  double m_dt = 0.0;
  DateTimeStatus m_status = valid;
};

NVX_API int NvxCompare(const COleDateTime& first, const COleDateTime& second);
NVX_API int NvxCompareDatePart(const COleDateTime& first, const COleDateTime& second);
NVX_API int NvxCompareTimePart(const COleDateTime& first, const COleDateTime& second);
