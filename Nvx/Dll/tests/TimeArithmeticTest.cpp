/*
 * Checks calendar and clock arithmetic on CTime and CNvxTime: adding months, spans and units,
 * setting a modified Julian date, and rounding. Most checks run in four time zones and compare
 * local fields packed into one decimal number, so a result that shifts with the zone shows up as a
 * wrong digit. A step that would leave the supported range must report failure where it has a
 * result, and must leave the value as it was.
 */
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"
#include "Nvx/Dll/NvxTimeSpan.h"
#include "Nvx/Dll/tests/TimeTestSupport.h"

#include <gtest/gtest.h>

namespace {

const char* const kZones[] = {"UTC", "Asia/Shanghai", "Europe/Berlin", "America/St_Johns"};

long fieldKey(const CTime& t) { return localFieldKey(t); }

// The constructor takes whole seconds, so the fraction is put in by a second call that hands back
// the same time.
CNvxTime withFraction(int y, int mo, int d, int h, int mi, int s, double fraction) {
  CNvxTime t(y, mo, d, h, mi, s);
  t.SetTime(t.GetTime(), fraction);
  return t;
}

TEST(NvxTimeArithmeticTest, MonthsClampTheDayAndKeepTheRange) {
  struct Case {
    int y, mo, d;
    int months;
    int ok;
    long expected;  // yyyymmddhhmmss
  };
  // A day missing from the target month becomes that month's last day: January 31 plus one month
  // is February 29 in 2004 and 28 in 2003. Rows with ok 0 expect the date they started from.
  // 2029-12-31 plus one month fails because 2030-01-31 lies past the last day, 2030-01-18; the two
  // billion months check that the month count does not wrap into a valid date.
  const Case cases[] = {
      {2004, 1, 31, 1, 1, 20040229103000},   {2003, 1, 31, 1, 1, 20030228103000},
      {2004, 3, 31, -1, 1, 20040229103000},  {2004, 1, 31, 3, 1, 20040430103000},
      {2003, 11, 30, 3, 1, 20040229103000},  {2004, 5, 15, -17, 1, 20021215103000},
      {2004, 2, 29, 12, 1, 20050228103000},  {2030, 1, 18, 1, 0, 20300118103000},
      {1970, 1, 2, -1, 0, 19700102103000},   {2004, 1, 10, 0, 1, 20040110103000},
      {2029, 12, 31, 1, 0, 20291231103000},  {2004, 1, 10, 2000000000, 0, 20040110103000},
  };
  for (const char* name : kZones) {
    ZoneSetting zone(name);
    for (const Case& c : cases) {
      CTime time(c.y, c.mo, c.d, 10, 30, 0);
      EXPECT_EQ(CNvxTimeHelper::AddMonths(time, c.months), c.ok) << name << " " << c.y << "-" << c.mo;
      EXPECT_EQ(fieldKey(time), c.expected) << name << " " << c.y << "-" << c.mo << " + " << c.months;
      CNvxTime value = withFraction(c.y, c.mo, c.d, 10, 30, 0, 0.25);
      EXPECT_EQ(CNvxTimeHelper::AddMonths(value, c.months), c.ok);
      EXPECT_EQ(fieldKey(value.GetTime()), c.expected);
    }
    // The clamp is not undone later: 2004-02-29 plus four years is February 29 again, and one year
    // back from there gives 2007-02-28.
    CTime leapDay(2004, 2, 29, 0, 0, 0);
    EXPECT_TRUE(CNvxTimeHelper::AddYears(leapDay, 4));
    EXPECT_EQ(fieldKey(leapDay), 20080229000000);
    EXPECT_TRUE(CNvxTimeHelper::AddYears(leapDay, -1));
    EXPECT_EQ(fieldKey(leapDay), 20070228000000);
  }
  // Adding months clears the fraction of a second, unlike the hour, minute and span steps tested
  // below, which keep it.
  CNvxTime value = withFraction(2004, 1, 31, 0, 0, 0, 0.5);
  ASSERT_TRUE(CNvxTimeHelper::AddMonths(value, 1));
  EXPECT_EQ(value.GetFracSecond(), 0.0);
}

TEST(NvxTimeArithmeticTest, SpansAndUnitsStopAtTheRange) {
  for (const char* name : kZones) {
    ZoneSetting zone(name);
    SCOPED_TRACE(name);
    CTime min, max;
    CNvxTimeHelper::GetPhysicalRange(min, max);
    // The limits are the same local date and time in each zone, so the instants behind them differ
    // from zone to zone.
    EXPECT_EQ(fieldKey(min), 19700102000000);
    EXPECT_EQ(fieldKey(max), 20300118235959);

    CTime top = max;
    // Adding nothing at the very edge succeeds; one second more fails and must not move the value,
    // which the comparison with max confirms.
    EXPECT_TRUE(CNvxTimeHelper::AddSeconds(top, 0));
    EXPECT_FALSE(CNvxTimeHelper::AddSeconds(top, 1));
    EXPECT_EQ(top, max);
    EXPECT_TRUE(CNvxTimeHelper::AddSeconds(top, -1));
    EXPECT_TRUE(CNvxTimeHelper::AddSeconds(top, 1));
    EXPECT_EQ(top, max);
    // A negative span is taken away: it may not step below the minimum.
    CTime bottom = min;
    EXPECT_FALSE(CNvxTimeHelper::AddTimeSpan(bottom, CTimeSpan(int64_t{-1})));
    EXPECT_FALSE(CNvxTimeHelper::SubtractTimeSpan(bottom, CTimeSpan(int64_t{1})));
    EXPECT_FALSE(CNvxTimeHelper::SubtractTimeSpan(top, CTimeSpan(int64_t{-1})));
    // INT64_MIN has no positive counterpart, so code that negates the span to test it would
    // overflow.
    EXPECT_FALSE(CNvxTimeHelper::AddTimeSpan(bottom, CTimeSpan(INT64_MIN)));
    EXPECT_EQ(bottom, min);
    EXPECT_FALSE(CNvxTimeHelper::AddDays(bottom, 2147483647));
    // Written as a subtraction because 2147483648 does not fit an int, so its negative cannot be
    // written directly as an int literal.
    EXPECT_FALSE(CNvxTimeHelper::AddWeeks(bottom, -2147483647 - 1));
    EXPECT_TRUE(CNvxTimeHelper::AddWeeks(bottom, 1));
    EXPECT_EQ(fieldKey(bottom), 19700109000000);

    CNvxTime value = withFraction(2003, 12, 31, 13, 45, 7, 0.75);
    // 13:45:07 plus 11 hours passes midnight and the year's end, giving 00:45:07 on January 1.
    EXPECT_TRUE(CNvxTimeHelper::AddHours(value, 11));
    EXPECT_EQ(fieldKey(value.GetTime()), 20040101004507);
    EXPECT_EQ(value.GetFracSecond(), 0.75);
    // Only the span's whole seconds are added.
    EXPECT_TRUE(CNvxTimeHelper::AddTimeSpan(value, CNvxTimeSpan(1.5 / 86400)));
    EXPECT_EQ(fieldKey(value.GetTime()), 20040101004508);
    EXPECT_EQ(value.GetFracSecond(), 0.75);
    EXPECT_TRUE(CNvxTimeHelper::SubtractTimeSpan(value, CNvxTimeSpan(86400L)));
    EXPECT_EQ(fieldKey(value.GetTime()), 20031231004508);
    EXPECT_TRUE(CNvxTimeHelper::AddMinutes(value, -60));
    EXPECT_EQ(fieldKey(value.GetTime()), 20031230234508);

    CTime kept(2003, 12, 31, 13, 45, 7);
    // Day 10000 falls in 1886, before the range, so the old value stays. 51544.5 is noon on
    // 2000-01-01, read as local time in each zone.
    CNvxTimeHelper::SetMjd(10000.0, kept);
    EXPECT_EQ(fieldKey(kept), 20031231134507);
    CNvxTimeHelper::SetMjd(51544.5, kept);
    EXPECT_EQ(fieldKey(kept), 20000101120000);
    EXPECT_DOUBLE_EQ(CNvxTimeHelper::GetMjd(kept), 51544.5);
  }
}

TEST(NvxTimeArithmeticTest, Rounding) {
  struct Case {
    int flag;
    int h, mi, s;
    double fraction;
    long expected;  // hhmmss of 2003-12-31
    double expectedFraction;
  };
  // Flag 0 rounds to seconds, 1 to minutes, 2 to hours, 3 to thousandths, 4 to tenths and 5 to
  // hundredths. Ties in a fraction go to the even digit: 0.0005 gives 0 but 0.0015 gives 0.002,
  // and 0.25 gives 0.2. Half a second, half a minute and half an hour go up. Flag 0x81 rounds as 1
  // does, and 9 changes nothing.
  const Case cases[] = {
      {0, 12, 0, 0, 0.5, 120001, 0.0},      {0, 12, 0, 0, 0.49, 120000, 0.0},
      {3, 12, 0, 0, 0.9996, 120001, 0.0},   {3, 12, 0, 0, 0.1234, 120000, 0.123},
      {3, 12, 0, 0, 0.0005, 120000, 0.0},   {3, 12, 0, 0, 0.0015, 120000, 0.002},
      {4, 12, 0, 0, 0.96, 120001, 0.0},     {4, 12, 0, 0, 0.25, 120000, 0.2},
      {5, 12, 0, 0, 0.125, 120000, 0.12},   {5, 12, 0, 0, 0.996, 120001, 0.0},
      {1, 12, 34, 30, 0.2, 123500, 0.0},    {1, 12, 34, 29, 0.9, 123400, 0.0},
      {2, 12, 30, 0, 0.0, 130000, 0.0},     {2, 12, 29, 59, 0.0, 120000, 0.0},
      {0x81, 12, 34, 30, 0.0, 123500, 0.0}, {9, 12, 34, 30, 0.7, 123430, 0.7},
  };
  for (const char* name : kZones) {
    ZoneSetting zone(name);
    for (const Case& c : cases) {
      CNvxTime value = withFraction(2003, 12, 31, c.h, c.mi, c.s, c.fraction);
      const double mjd = value.Round(c.flag);
      // The remainder drops the date and leaves hhmmss.
      EXPECT_EQ(fieldKey(value.GetTime()) % 1000000, c.expected) << name << " flag " << c.flag << " " << c.fraction;
      EXPECT_NEAR(value.GetFracSecond(), c.expectedFraction, 1e-12) << name << " flag " << c.flag;
      EXPECT_DOUBLE_EQ(mjd, value.Mjd());
    }
    // CTime rounds minutes and hours only.
    CTime time(2003, 12, 31, 12, 34, 30);
    CNvxTimeHelper::Round(time, CNvxTimeHelper::eRoundSecond);
    EXPECT_EQ(fieldKey(time), 20031231123430);
    CNvxTimeHelper::Round(time, CNvxTimeHelper::eRoundMinute);
    EXPECT_EQ(fieldKey(time), 20031231123500);
    CNvxTimeHelper::Round(time, CNvxTimeHelper::eRoundHour);
    EXPECT_EQ(fieldKey(time), 20031231130000);
  }
  // At the range's edges the units that would cross it round nothing.
  CTime min, max;
  CNvxTimeHelper::GetPhysicalRange(min, max);
  CNvxTime top(max);
  top.SetTime(max, 0.7);
  // Rounding 23:59:59.7 up would reach the day after the last one, so even the fraction must stay.
  top.Round(0);
  EXPECT_EQ(top.GetFracSecond(), 0.7);
  top.Round(4);
  EXPECT_EQ(top.GetTime(), max);
  EXPECT_EQ(top.GetFracSecond(), 0.7);
  top.Round(3);
  EXPECT_EQ(top.GetTime(), max);
  EXPECT_NEAR(top.GetFracSecond(), 0.7, 1e-12);
  CTime late = max;
  // 23:59:59 would round to midnight of the next day, outside the range, so the time is kept.
  CNvxTimeHelper::Round(late, CNvxTimeHelper::eRoundMinute);
  EXPECT_EQ(late, max);
}

}  // namespace
