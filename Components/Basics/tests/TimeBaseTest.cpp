/*
 * Pins down how a time kept as a Modified Julian Day plus milliseconds of the day is stored,
 * converted, formatted and compared, and how GPS week and second map onto it. The TimeBase tests
 * work on fixed dates. The SystemTime tests put a ManualClock in place of the process clock
 * through ScopedClock, so that the current time, and the GPS week derived from it, are the same in
 * each run.
 */
#include "Components/Basics/GPSTime.h"
#include "Components/Basics/SystemTime.h"
#include "Components/Basics/TimeBase.h"
#include "platform/process/Clock.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono;
using platform::process::ManualClock;
using platform::process::ScopedClock;

system_clock::time_point utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

TEST(TimeBase, PersistsDayAndFractionInTwelveLittleEndianBytes) {
  CTimeBase time;
  time.SetAsMjd(51544, 43200000.5);
  std::vector<BYTE> image(time.getSize(), 0xEE);
  ASSERT_EQ(image.size(), 12u);
  time.SaveData(image.data());
  // 51544 is 0xC958, so the low byte 0x58 comes first. The fraction is checked by the round trip
  // below.
  EXPECT_EQ(std::vector<BYTE>(image.begin(), image.begin() + 4), (std::vector<BYTE>{0x58, 0xC9, 0x00, 0x00}));

  CGPSTime loaded;
  ASSERT_TRUE(loaded.LoadData(image.data(), image.size()));
  EXPECT_EQ(loaded.GetMjdDay(), 51544);
  EXPECT_EQ(loaded.GetMjdFractMilliseconds(), 43200000.5);

  // Week 1042 starts at day 51538 and 561600 s are 6.5 days, which gives 1 January 2000 12:00. A
  // refused load has to leave exactly that value in place.
  CGPSTime untouched(1042, 561600.0);
  EXPECT_FALSE(untouched.LoadData(nullptr, 12));
  EXPECT_EQ(untouched, CGPSTime(2000, 1, 1, 12, 0, 0.0));
}

TEST(TimeBase, ConvertsToTimeStampAndSystemTime) {
  // The fraction counts nanoseconds; rounding to whole seconds or milliseconds here would carry
  // the time into the next day.
  const CTimeBase late(2000, 1, 1, 23, 59, 59.9999999);
  DBTIMESTAMP stamp;
  late.ToDbTimeStamp(stamp);
  EXPECT_EQ(stamp.year, 2000);
  EXPECT_EQ(stamp.hour, 23);
  EXPECT_EQ(stamp.minute, 59);
  EXPECT_EQ(stamp.second, 59);
  EXPECT_EQ(stamp.fraction, 999999900u);

  SYSTEMTIME system;
  // 5 March 2007 is a Monday, which would be 1. The 6 set here has to survive, since the
  // conversion does not fill in the weekday.
  system.wDayOfWeek = 6;
  CTimeBase(2007, 3, 5, 14, 2, 9.9996).ToSystemTime(system);
  EXPECT_EQ(system.wYear, 2007);
  EXPECT_EQ(system.wMonth, 3);
  EXPECT_EQ(system.wDay, 5);
  EXPECT_EQ(system.wHour, 14);
  EXPECT_EQ(system.wMinute, 2);
  EXPECT_EQ(system.wSecond, 9);
  EXPECT_EQ(system.wMilliseconds, 1000);
  EXPECT_EQ(system.wDayOfWeek, 6);

  DBTIMESTAMP input;
  input.year = 2007;
  input.month = 3;
  input.day = 5;
  input.hour = 14;
  input.minute = 2;
  input.second = 9;
  input.fraction = 123000000;
  EXPECT_NEAR(CTimeBase(input).GetMjdFractMilliseconds(), (14 * 3600 + 2 * 60 + 9.123) * 1000.0, 1e-6);
}

TEST(TimeBase, FormatsWithStrftimeCodesOrSaysInvalid) {
  const CTimeBase time(2007, 3, 5, 14, 2, 9.75);
  struct Case {
    const char* format;
    const char* expected;
  };
  // 5 March is day 31 + 28 + 5 = 64. The year began on a Monday, so the weeks counted from Sundays
  // (%U) are one behind those counted from Mondays (%W).
  const Case cases[] = {
      {"%H:%M:%S", "14:02:09"}, {"%Y%m%d", "20070305"}, {"%j %U %W %w", "064 09 10 1"},
      {"%a %b %y", "Mon Mar 07"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(time.Format(c.format), c.expected) << c.format;

  CTimeBase beyondYear9999;
  beyondYear9999.SetAsMjd(3000000, 0.0);
  EXPECT_EQ(beyondYear9999.Format("%Y"), "Invalid DateTime");
}

TEST(TimeBase, RegionalFormIsTheUsersDateAndTime) {
  testsupport::ScopedEnv locale("LC_ALL", "C");
  EXPECT_EQ(CTimeBase(2007, 3, 5, 14, 2, 9.75).FormatRegional(), "03/05/07 14:02:09");
}

TEST(TimeBase, ComparesFieldByField) {
  const CTimeBase base(2007, 3, 5, 14, 2, 9.0);
  struct Case {
    CTimeBase other;
    bool timeOfDayOnly, withoutSeconds;
    int expected;
  };
  // The sign is that of base against other: by time of day alone, 14:02 is later than 13:59
  // although the other date is in 2008.
  const Case cases[] = {
      {CTimeBase(2007, 3, 5, 14, 2, 9.0), false, false, 0},
      {CTimeBase(2007, 3, 5, 14, 2, 9.5), false, false, -1},
      {CTimeBase(2007, 3, 5, 14, 2, 59.0), false, true, 0},
      {CTimeBase(2006, 3, 5, 14, 2, 9.0), false, false, 1},
      {CTimeBase(2008, 1, 1, 14, 2, 9.0), true, false, 0},
      {CTimeBase(2008, 1, 1, 13, 59, 0.0), true, false, 1},
      {CTimeBase(2006, 1, 1, 14, 3, 0.0), true, true, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(base.Compare(c.other, c.timeOfDayOnly, c.withoutSeconds), c.expected);
}

TEST(TimeBase, FractionOfMinuteOfTheGpsWeek) {
  // 561600 s are 9360 whole minutes, which leaves 45.25 s, given in milliseconds.
  EXPECT_EQ(CGPSTime(1042, 561645.25).GetFractionOfMinutes(), 45250u);
  EXPECT_EQ(CGPSTime(1042, 561600.0).GetGPSWeek(), 1042);
  EXPECT_DOUBLE_EQ(CGPSTime(1042, 561600.0).GetGPSSecond(), 561600.0);
}

TEST(SystemTime, CurrentTimeComesFromTheProcessClock) {
  ManualClock clock(utc(2007, 3, 5, 14, 2, 9, 123));
  ScopedClock scoped(clock);
  CSystemTime now;
  now.SetToCurrentUTCTime();
  EXPECT_EQ(now.GetMjdDay(), 54164);
  EXPECT_NEAR(now.GetMjdFractMilliseconds(), (14 * 3600 + 2 * 60 + 9.123) * 1000.0, 1e-6);
}

TEST(SystemTime, WeekMillisecondsPickTheEpochNearestToNow) {
  // Monday 12:00 of GPS week 1416; half a week later is Friday 00:00.
  const system_clock::time_point monday = utc(2007, 2, 26, 12, 0, 0);
  ManualClock clock(monday);
  ScopedClock scoped(clock);
  const unsigned long mondayMs = (1 * 86400UL + 12 * 3600UL) * 1000UL;
  const unsigned long halfWeekMs = 84UL * 3600UL * 1000UL;
  struct Case {
    const char* what;
    unsigned long msOfWeek;
    int expectedWeek;
  };
  // Monday 12:00 is 129600000 ms into the week and half a week is 302400000 ms, together Friday
  // 00:00. That tie stays in week 1416, while 1 ms more is nearer in the week before. Such a sharp
  // edge leaves no room for a leap-second offset between the clock and the GPS week.
  const Case cases[] = {
      {"now", mondayMs, 1416},
      {"half a week ahead stays", mondayMs + halfWeekMs, 1416},
      {"half a week and 1 ms ahead goes back", mondayMs + halfWeekMs + 1, 1415},
      {"start of the week", 0, 1416},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CSystemTime t(c.msOfWeek);
    EXPECT_EQ(t.GetGPSWeek(), c.expectedWeek);
    EXPECT_NEAR(t.GetGPSSecond(), c.msOfWeek / 1000.0, 1e-6);
  }

  // Friday 23:00: the start of the week lies more than half a week back, so next week's is nearer.
  clock.setNow(utc(2007, 3, 2, 23, 0, 0));
  // Week 1416 began 5 days and 23 hours earlier, week 1417 begins in 25 hours.
  EXPECT_EQ(CSystemTime(0UL).GetGPSWeek(), 1417);
}

}  // namespace
