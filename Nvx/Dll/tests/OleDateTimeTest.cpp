// The OLE date value and CNvxTimeHelper's forms for it: fields, the linear day count of
// dates before 1899-12-30, MJD, parts, rounding, months and spans inside the three ranges.

#include "Nvx/Dll/NvxOleDateTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Helper = CNvxTimeHelper;

struct DateCase {
  int y, mo, d, h, mi, s;
  double date;  // the stored value; NaN: invalid
};

TEST(NvxOleDateTimeTest, FieldsGiveTheStoredDaysAndBack) {
  // Before 1899-12-30 the whole part counts days down while the fraction still runs forward: 06:00
  // on 1899-12-29 is day -1 and 0.25, stored as -1.25. Fields out of range, such as 30 February or
  // hour 24, make the value invalid and are not carried over.
  const DateCase cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0},      {1899, 12, 30, 6, 0, 0, 0.25},      {1899, 12, 29, 6, 0, 0, -1.25},
      {1899, 12, 29, 12, 0, 0, -1.5},    {2000, 1, 1, 12, 0, 0, 36526.5},    {100, 1, 1, 0, 0, 0, -657434.0},
      {9999, 12, 31, 0, 0, 0, 2958465.0}, {99, 12, 31, 0, 0, 0, NAN},        {2003, 2, 30, 0, 0, 0, NAN},
      {2003, 12, 31, 24, 0, 0, NAN},
  };
  for (const DateCase& c : cases) {
    const COleDateTime value(c.y, c.mo, c.d, c.h, c.mi, c.s);
    // NaN equals nothing, itself included, so the marker for invalid rows needs isnan. Field
    // getters of an invalid value answer -1.
    if (std::isnan(c.date)) {
      EXPECT_EQ(value.GetStatus(), COleDateTime::invalid) << c.y << "-" << c.mo << "-" << c.d;
      EXPECT_EQ(value.GetYear(), -1);
      EXPECT_EQ(value.GetSecond(), -1);
      continue;
    }
    EXPECT_EQ(value.GetStatus(), COleDateTime::valid) << c.y;
    EXPECT_DOUBLE_EQ(value.m_dt, c.date) << c.y << "-" << c.mo << "-" << c.d;
    // The way back starts from the bare number, so it does not depend on what the field
    // constructor stored.
    const COleDateTime back(c.date);
    EXPECT_EQ(back.GetYear(), c.y);
    EXPECT_EQ(back.GetMonth(), c.mo);
    EXPECT_EQ(back.GetDay(), c.d);
    EXPECT_EQ(back.GetHour(), c.h);
  }
}

TEST(NvxOleDateTimeTest, ComparisonFollowsTheLinearDayCount) {
  struct Case {
    double a, b;
    int compare;
  };
  // Stored numbers cannot be compared directly below zero. -1.25 lies at -1 + 0.25 = -0.75 on the
  // linear line and -1.5 at -0.5, so -1.25 is earlier though it is the larger number. Likewise
  // -2.0 precedes -1.9, which lies at -0.1.
  const Case cases[] = {
      {-1.25, -1.5, -1},  // 1899-12-29 06:00 before 12:00 of the same day
      {-1.5, -1.25, 1}, {-1.25, -1.25, 0}, {-1.75, 0.0, -1}, {0.5, 1.0, -1}, {-2.0, -1.9, -1}, {36526.5, 36526.5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NvxCompare(COleDateTime(c.a), COleDateTime(c.b)), c.compare) << c.a << " " << c.b;
    EXPECT_EQ(COleDateTime(c.a) < COleDateTime(c.b), c.compare < 0) << c.a << " " << c.b;
  }
  // The later day has the earlier clock time, so the date part and the time part must give
  // opposite answers.
  const COleDateTime late(2003, 5, 2, 1, 0, 0);
  const COleDateTime early(2003, 5, 1, 23, 0, 0);
  EXPECT_TRUE(Helper::DatePartGreater(late, early));
  EXPECT_FALSE(Helper::TimePartGreater(late, early));
  EXPECT_EQ(NvxCompareDatePart(late, early), 1);
  EXPECT_EQ(NvxCompareTimePart(late, early), -1);
  EXPECT_EQ(NvxCompareDatePart(late, COleDateTime(2003, 5, 2, 9, 0, 0)), 0);
}

TEST(NvxOleDateTimeTest, MjdAndBackKeepWholeSecondsInsideTheOleRange) {
  // MJD and the OLE day differ by 15018 on the linear line: 36526.5 + 15018 = 51544.5.
  EXPECT_DOUBLE_EQ(Helper::GetMjd(COleDateTime(2000, 1, 1, 12, 0, 0)), 51544.5);
  COleDateTime value(2003, 12, 31, 13, 45, 7);
  Helper::SetMjd(44244.0, value);
  EXPECT_EQ(value, COleDateTime(1980, 1, 6, 0, 0, 0));
  Helper::SetMjd(51544.5 + 7.6 / 86400.0, value);  // the fraction of a second is dropped
  EXPECT_EQ(value, COleDateTime(2000, 1, 1, 12, 0, 7));
  // Less 15018, these are days -715018 and 2984982, beyond the OLE limits -657434 and 2958465.
  // They and NaN must leave the value as the last good call set it.
  for (const double outside : {-700000.0, 3000000.0, std::nan("")}) {
    Helper::SetMjd(outside, value);
    EXPECT_EQ(value, COleDateTime(2000, 1, 1, 12, 0, 7)) << outside;
  }
}

struct StepCase {
  COleDateTime start;
  int kind;  // 0 months, 1 seconds, 2 hours, 3 days
  int n;
  Helper::eRangeType range;
  // 1 when the step was made, 0 when it would leave the range; a refused step must leave the value
  // at its start.
  int done;
  COleDateTime end;
};

TEST(NvxOleDateTimeTest, MonthsAndUnitsStayInsideTheirRange) {
  // A month step keeps the day but cuts it to the target month's length, so 31 January gives 29
  // February in 2004 and 28 in 2003. A step of 0 at the very end of a range succeeds. Steps below
  // zero go over the linear line: 1899-12-28 23:00 plus 2 hours crosses midnight to 01:00 on the
  // 29th.
  const StepCase cases[] = {
      {{2004, 1, 31, 8, 0, 0}, 0, 1, Helper::eOleDateTime, 1, {2004, 2, 29, 8, 0, 0}},
      {{2003, 1, 31, 8, 0, 0}, 0, 1, Helper::eOleDateTime, 1, {2003, 2, 28, 8, 0, 0}},
      {{2004, 3, 31, 8, 0, 0}, 0, -1, Helper::eOleDateTime, 1, {2004, 2, 29, 8, 0, 0}},
      {{2003, 11, 30, 8, 0, 0}, 0, 14, Helper::eOleDateTime, 1, {2005, 1, 30, 8, 0, 0}},
      {{2030, 1, 18, 0, 0, 0}, 0, 1, Helper::eCTime, 0, {2030, 1, 18, 0, 0, 0}},
      {{1970, 1, 2, 0, 0, 0}, 0, -1, Helper::eCTime, 0, {1970, 1, 2, 0, 0, 0}},
      {{1601, 1, 15, 0, 0, 0}, 0, -1, Helper::eDateTimeCtrl, 0, {1601, 1, 15, 0, 0, 0}},
      {{1601, 1, 15, 0, 0, 0}, 0, -1, Helper::eOleDateTime, 1, {1600, 12, 15, 0, 0, 0}},
      {{9999, 12, 31, 0, 0, 0}, 1, 0, Helper::eOleDateTime, 1, {9999, 12, 31, 0, 0, 0}},
      {{9999, 12, 31, 0, 0, 0}, 1, 1, Helper::eOleDateTime, 0, {9999, 12, 31, 0, 0, 0}},
      {{9999, 12, 30, 23, 0, 0}, 2, 1, Helper::eOleDateTime, 1, {9999, 12, 31, 0, 0, 0}},
      {{1899, 12, 29, 6, 0, 0}, 3, 1, Helper::eOleDateTime, 1, {1899, 12, 30, 6, 0, 0}},
      {{1899, 12, 30, 6, 0, 0}, 2, -12, Helper::eOleDateTime, 1, {1899, 12, 29, 18, 0, 0}},
      {{1899, 12, 28, 23, 0, 0}, 2, 2, Helper::eOleDateTime, 1, {1899, 12, 29, 1, 0, 0}},
      {{100, 1, 1, 0, 0, 0}, 1, -1, Helper::eOleDateTime, 0, {100, 1, 1, 0, 0, 0}},
  };
  for (const StepCase& c : cases) {
    // Steps work in place, so a copy keeps the start for the messages.
    COleDateTime value = c.start;
    int done = 0;
    switch (c.kind) {
      case 0: done = Helper::AddMonths(value, c.n, c.range); break;
      case 1: done = Helper::AddSeconds(value, c.n, c.range); break;
      case 2: done = Helper::AddHours(value, c.n, c.range); break;
      default: done = Helper::AddDays(value, c.n, c.range); break;
    }
    EXPECT_EQ(done, c.done) << c.start.m_dt << " kind " << c.kind << " n " << c.n;
    EXPECT_EQ(value, c.end) << c.start.m_dt << " kind " << c.kind << " n " << c.n << " got " << value.m_dt;
  }
}

TEST(NvxOleDateTimeTest, SpansAreAddedOnTheLinearLine) {
  COleDateTime value(1899, 12, 29, 18, 0, 0);  // -1.75
  // Stored -1.75 is linear -0.25, and half a day more gives 0.25, 06:00 on the 30th. Adding to the
  // stored number would give -1.25, 06:00 on the 29th.
  ASSERT_TRUE(Helper::AddTimeSpan(value, COleDateTimeSpan(0, 12, 0, 0), Helper::eOleDateTime));
  EXPECT_EQ(value, COleDateTime(1899, 12, 30, 6, 0, 0));
  // Linear 0.25 - 1 = -0.75, which is stored as -1.25.
  ASSERT_TRUE(Helper::SubtractTimeSpan(value, COleDateTimeSpan(1, 0, 0, 0), Helper::eOleDateTime));
  EXPECT_DOUBLE_EQ(value.m_dt, -1.25);
  COleDateTime nearEnd(2030, 1, 18, 12, 0, 0);
  // The same span is refused in one range and accepted in the other. The result below is one day
  // on, not two, so the refusal changed nothing.
  EXPECT_FALSE(Helper::AddTimeSpan(nearEnd, COleDateTimeSpan(1, 0, 0, 0), Helper::eCTime));
  EXPECT_TRUE(Helper::AddTimeSpan(nearEnd, COleDateTimeSpan(1, 0, 0, 0), Helper::eOleDateTime));
  EXPECT_EQ(nearEnd, COleDateTime(2030, 1, 19, 12, 0, 0));
  COleDateTimeSpan broken(1.0);
  // The span still holds a usable number, so only its status can cause the refusal.
  broken.SetStatus(COleDateTimeSpan::invalid);
  EXPECT_FALSE(Helper::AddTimeSpan(nearEnd, broken, Helper::eOleDateTime));
}

TEST(NvxOleDateTimeTest, RoundingChangesOnlyMinutesAndHours) {
  struct Case {
    COleDateTime start;
    int flag;
    COleDateTime end;
  };
  // Flag 1 rounds to minutes and 2 to hours, with halves going up: 30 seconds reach 12:35, 29 fall
  // back to 12:34, and 23:30 carries into the next year. Bit 0x80 does not alter the rounding, and
  // 0 or 3 leave the value as it is.
  const Case cases[] = {
      {{2003, 12, 31, 12, 34, 30}, 1, {2003, 12, 31, 12, 35, 0}},
      {{2003, 12, 31, 12, 34, 29}, 1, {2003, 12, 31, 12, 34, 0}},
      {{2003, 12, 31, 12, 34, 29}, 0x81, {2003, 12, 31, 12, 34, 0}},
      {{2003, 12, 31, 23, 30, 0}, 2, {2004, 1, 1, 0, 0, 0}},
      {{2003, 12, 31, 12, 34, 30}, 0, {2003, 12, 31, 12, 34, 30}},
      {{2003, 12, 31, 12, 34, 30}, 3, {2003, 12, 31, 12, 34, 30}},
      {{9999, 12, 31, 0, 0, 0}, 1, {9999, 12, 31, 0, 0, 0}},  // the range's end stays
      {{1899, 12, 29, 6, 59, 45}, 1, {1899, 12, 29, 7, 0, 0}},
  };
  for (const Case& c : cases) {
    COleDateTime value = c.start;
    // Round changes the value in place and also returns the MJD of the result, so both are
    // checked.
    const double mjd = Helper::Round(value, static_cast<Helper::eRoundFlag>(c.flag));
    EXPECT_EQ(value, c.end) << c.start.m_dt << " flag " << c.flag;
    EXPECT_DOUBLE_EQ(mjd, Helper::GetMjd(c.end));
  }
}

TEST(NvxOleDateTimeTest, PhysicalRangesOfTheThreeTypes) {
  struct Case {
    Helper::eRangeType range;
    int minYear, maxYear, maxMonth, maxDay, maxHour;
  };
  // The last row casts a number outside the named ranges; it must get the eCTime limits.
  const Case cases[] = {{Helper::eOleDateTime, 100, 9999, 12, 31, 0},
                        {Helper::eDateTimeCtrl, 1601, 9999, 12, 31, 0},
                        {Helper::eCTime, 1970, 2030, 1, 18, 23},
                        {static_cast<Helper::eRangeType>(3), 1970, 2030, 1, 18, 23}};
  for (const Case& c : cases) {
    COleDateTime min;
    COleDateTime max;
    // Three overloads give the same limits as OLE values, SYSTEMTIME fields and MJD. The calls are
    // checked against one table so they cannot drift apart.
    Helper::GetPhysicalRange(c.range, min, max);
    EXPECT_EQ(min.GetYear(), c.minYear);
    EXPECT_EQ(max.GetYear(), c.maxYear);
    SYSTEMTIME low;
    SYSTEMTIME high;
    Helper::GetPhysicalRange(c.range, low, high);
    EXPECT_EQ(low.wYear, c.minYear);
    EXPECT_EQ(high.wMonth, c.maxMonth);
    EXPECT_EQ(high.wDay, c.maxDay);
    EXPECT_EQ(high.wHour, c.maxHour);
    double minMjd = 0.0;
    double maxMjd = 0.0;
    Helper::GetPhysicalRange(c.range, minMjd, maxMjd);
    EXPECT_DOUBLE_EQ(Helper::GetMjd(min), minMjd);
    EXPECT_DOUBLE_EQ(Helper::GetMjd(max), maxMjd);
  }
}

TEST(NvxOleDateTimeTest, FormattingUsesTheFieldsInTheCLocale) {
  struct Case {
    COleDateTime value;
    const char* format;
    int round;
    const char* text;
  };
  // Year 99 is below the first OLE year, 100, so the constructor itself makes this value invalid.
  COleDateTime invalid(99, 1, 1, 0, 0, 0);
  COleDateTime null;
  null.SetStatus(COleDateTime::null);
  // Without bit 0x80, rounding to minutes still prints the seconds as 00. With it the rounded-off
  // fields leave the text: 0x81 drops the seconds and their colon, while 0x82 rounds 13:45:07 to
  // 14 and keeps the colon after the hour. The # form drops leading zeros, so 13 prints as 1 with
  // PM. An invalid value gives a fixed text whatever the format, a null one gives nothing.
  const Case cases[] = {
      {{2003, 12, 31, 13, 45, 7}, "%m/%d/%Y %H:%M:%S", 0, "12/31/2003 13:45:07"},
      {{2003, 12, 31, 13, 45, 7}, "%#d-%b-%Y %#I:%M:%S %p", 0, "31-Dec-2003 1:45:07 PM"},
      {{2003, 12, 31, 13, 45, 7}, "%a %j %z", 0, "Wed 365 +0000"},
      {{2003, 12, 31, 13, 45, 7}, "%m/%d/%Y %H:%M:%S", 0x81, "12/31/2003 13:45"},
      {{2003, 12, 31, 13, 45, 7}, "%m/%d/%Y %H:%M:%S", 0x82, "12/31/2003 14:"},
      {{2003, 12, 31, 13, 45, 7}, "%m/%d/%Y %H:%M:%S", 1, "12/31/2003 13:45:00"},
      {{1899, 12, 29, 6, 0, 0}, "%Y-%m-%d %H:%M %a", 0, "1899-12-29 06:00 Fri"},
      {{2003, 12, 31, 13, 45, 7}, "", 0, ""},
      {invalid, "%Y", 0, "Invalid DateTime"},
      {null, "%Y", 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Helper::Format(c.value, c.format, static_cast<Helper::eRoundFlag>(c.round)), c.text) << c.format;
}

}  // namespace
