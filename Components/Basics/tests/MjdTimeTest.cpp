/*
 * Checks mjd::time, which keeps an instant as a whole Modified Julian Day and the milliseconds
 * within that day. The tests enter it through calendar dates, GPS weeks or day numbers, read it
 * back in another form and compare, so both directions of the conversions are covered. Arithmetic
 * and rounding must carry between the two parts, and keeping them apart is what preserves times
 * just before midnight. Fixed cases mark the edges, and random instants are compared with the
 * calendar of std::chrono.
 */
#include "Components/Basics/MjdTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>

namespace {

// One instant in three forms: calendar date, day number with milliseconds of the day, and GPS week
// with seconds of the week.
struct DateCase {
  int year, month, day, hour, minute;
  double seconds;
  long mjdDay;
  double fraction;
  int gpsWeek;
  double secondsOfWeek;
};

TEST(MjdTime, CalendarDatesGiveDayNumberFractionAndGpsTime) {
  // GPS weeks count from day 44244. For noon on 1 January 2000, 51544 - 44244 = 7300 days are 1042
  // weeks and 6 days, and 6 * 86400 + 43200 = 561600 s. Weeks run on past 1023 without starting
  // again at zero, as 6260 shows.
  const DateCase cases[] = {
      {1980, 1, 6, 0, 0, 0.0, 44244, 0.0, 0, 0.0},
      {2000, 1, 1, 12, 0, 0.0, 51544, 43200000.0, 1042, 561600.0},
      {1999, 8, 21, 23, 59, 47.0, 51411, 86387000.0, 1023, 604787.0},
      {2099, 12, 31, 0, 0, 0.0, 88068, 0.0, 6260, 345600.0},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    mjd::time t;
    t.SetAsDate(c.year, c.month, c.day, c.hour, c.minute, c.seconds);
    EXPECT_EQ(t.GetMjdDay(), c.mjdDay);
    EXPECT_DOUBLE_EQ(t.GetMjdFractMilliseconds(), c.fraction);
    int week = -1;
    double sow = -1.0;
    t.GetAsGpsTime(week, sow);
    EXPECT_EQ(week, c.gpsWeek);
    EXPECT_DOUBLE_EQ(sow, c.secondsOfWeek);
    EXPECT_EQ(mjd::time(c.gpsWeek, c.secondsOfWeek), t);
  }
}

TEST(MjdTime, ConstructionAndAssignmentForms) {
  const mjd::time noon2000(2000, 1, 1, 12, 0, 0.0);
  EXPECT_DOUBLE_EQ(noon2000.GetAsMjd(), 51544.5);
  EXPECT_TRUE(noon2000.IsSet());
  EXPECT_FALSE(mjd::time().IsSet());
  // The day may carry the time as a fraction: 1.5 is noon on the first.
  EXPECT_EQ(mjd::time(2000, 1, 1.5), noon2000);

  mjd::time assigned;
  assigned = 51544.75;
  EXPECT_EQ(assigned.GetMjdDay(), 51544);
  EXPECT_DOUBLE_EQ(assigned.GetMjdFractMilliseconds(), 64800000.0);

  mjd::time cleared = noon2000;
  cleared.Clear();
  EXPECT_FALSE(cleared.IsSet());
  EXPECT_EQ(cleared.GetMjdFractMilliseconds(), 0.0);

  mjd::time fract;
  // Takes a fraction of a day, unlike SetAsMjd, which takes milliseconds: 0.25 * 86400000 =
  // 21600000.
  fract.SetAsMjdFract(51544, 0.25);
  EXPECT_DOUBLE_EQ(fract.GetMjdFractMilliseconds(), 21600000.0);
}

TEST(MjdTime, DayOfYearAndDateRoundTrip) {
  EXPECT_EQ(mjd::time(2000, 12, 31, 0, 0, 0.0).GetDayOfYear(), 366);
  EXPECT_EQ(mjd::time(2001, 1, 1, 0, 0, 0.0).GetDayOfYear(), 1);
  // 31 days of January, 28 of February and 5 of March make 64.
  EXPECT_EQ(mjd::time(2007, 3, 5, 23, 59, 59.0).GetDayOfYear(), 64);

  const mjd::time leap(2004, 2, 29, 23, 59, 59.5);
  int y, mo, d, h, mi;
  double s;
  leap.GetAsDate(y, mo, d, h, mi, s);
  EXPECT_EQ(y, 2004);
  EXPECT_EQ(mo, 2);
  EXPECT_EQ(d, 29);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(mi, 59);
  EXPECT_NEAR(s, 59.5, 1e-9);

  double dayOfMonth = 0.0;
  mjd::time(2000, 1, 1, 12, 0, 0.0).GetAsDate(y, mo, dayOfMonth);
  EXPECT_DOUBLE_EQ(dayOfMonth, 1.5);
}

TEST(MjdTime, ArithmeticCarriesAcrossMidnight) {
  struct Case {
    const char* what;
    double startFraction;
    // The lambdas below capture nothing, so they convert to plain function pointers.
    void (*apply)(mjd::time&);
    long dayDelta;
    double fraction;
  };
  // Results outside a day must move into the day number. One hour plus 50 is 51 hours, or 2 days
  // and 3 hours (10800000 ms); 30 minutes less 90 is 23:00 of the day before (82800000 ms). A time
  // exactly halfway between two steps goes up, so 86399995 ms rounded to 10 ms becomes midnight of
  // the next day.
  const Case cases[] = {
      {"RoundTo e10ms", 86399995.0, [](mjd::time& t) { t.RoundTo(mjd::time::e10ms); }, 1, 0.0},
      {"RoundTo 10 ms", 86399995.0, [](mjd::time& t) { t.RoundTo(10.0); }, 1, 0.0},
      {"RoundToLower e1s", 86399995.0, [](mjd::time& t) { t.RoundToLower(mjd::time::e1s); }, 0, 86399000.0},
      {"RoundToUpper e1min", 86399995.0, [](mjd::time& t) { t.RoundToUpper(mjd::time::e1min); }, 1, 0.0},
      {"RoundTo half step rounds up", 1500.0, [](mjd::time& t) { t.RoundTo(1000.0); }, 0, 2000.0},
      {"RoundTo e1h", 5400000.0, [](mjd::time& t) { t.RoundTo(mjd::time::e1h); }, 0, 7200000.0},
      {"SubMilliseconds 1", 0.0, [](mjd::time& t) { t.SubMilliseconds(1.0); }, -1, 86399999.0},
      {"AddMilliseconds -1", 0.0, [](mjd::time& t) { t.AddMilliseconds(-1.0); }, -1, 86399999.0},
      {"AddHours 50", 3600000.0, [](mjd::time& t) { t.AddHours(50.0); }, 2, 10800000.0},
      {"SubSeconds 3 days", 1000.0, [](mjd::time& t) { t.SubSeconds(3 * 86400.0); }, -3, 1000.0},
      {"AddMinutes -90", 1800000.0, [](mjd::time& t) { t.AddMinutes(-90.0); }, -1, 82800000.0},
      {"AddDays", 5.0, [](mjd::time& t) { t.AddDays(10); }, 10, 5.0},
      {"SubDays", 5.0, [](mjd::time& t) { t.SubDays(10); }, -10, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mjd::time t;
    t.SetAsMjd(50000, c.startFraction);
    c.apply(t);
    EXPECT_EQ(t.GetMjdDay(), 50000 + c.dayDelta);
    EXPECT_NEAR(t.GetMjdFractMilliseconds(), c.fraction, 1e-6);
  }
}

TEST(MjdTime, RoundingToAnIntervalThatIsNotPositiveKeepsTheTime) {
  // Infinity is refused as well, although it is positive: no finite multiple of it exists to round
  // to.
  const double intervals[] = {0.0, -1000.0, std::nan(""), INFINITY};
  void (*const roundings[])(mjd::time&, double) = {
      [](mjd::time& t, double interval) { t.RoundTo(interval); },
      [](mjd::time& t, double interval) { t.RoundToLower(interval); },
      [](mjd::time& t, double interval) { t.RoundToUpper(interval); },
  };
  for (const double interval : intervals) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "interval " << interval << " rounding " << i);
      mjd::time t;
      t.SetAsMjd(50000, 1500.0);
      roundings[i](t, interval);
      EXPECT_EQ(t.GetMjdDay(), 50000);
      EXPECT_EQ(t.GetMjdFractMilliseconds(), 1500.0);
    }
  }
}

TEST(MjdTime, OrderByDayThenFraction) {
  mjd::time early, late, sameDayLater;
  early.SetAsMjd(50000, 80000000.0);
  sameDayLater.SetAsMjd(50000, 80000001.0);
  // The later day has the smaller fraction, so a comparison that looked at the fraction first
  // would fail.
  late.SetAsMjd(50001, 0.0);
  EXPECT_TRUE(early < sameDayLater);
  EXPECT_TRUE(late > sameDayLater);
  EXPECT_TRUE(early <= early);
  EXPECT_TRUE(late >= early);
  EXPECT_TRUE(early != late);
  EXPECT_FALSE(early == sameDayLater);
  EXPECT_FALSE(late < early);
}

TEST(MjdTime, ValidityOfCalendarAndGpsTimes) {
  struct Case {
    int year, month, day, hour, minute;
    double seconds;
    bool valid;
  };
  // The check is looser than a strict calendar in places: hour 24, second 60 and even day -5 pass.
  // 24:00:60, which is 86460 s, is accepted, while 25:00:00 and 24:59:60, both 90000 s, are not.
  // The year 2100 has no 29 February, since a century year is a leap year only when divisible by
  // 400.
  const Case dates[] = {
      {2000, 2, 29, 0, 0, 0.0, true},   {2004, 2, 29, 0, 0, 0.0, true},   {2100, 2, 29, 0, 0, 0.0, false},
      {2001, 2, 29, 0, 0, 0.0, false},  {1979, 12, 31, 0, 0, 0.0, false}, {2101, 1, 1, 0, 0, 0.0, false},
      {2000, 1, 1, 24, 0, 0.0, true},   {2000, 1, 1, 25, 0, 0.0, false},  {2000, 1, 1, 23, 59, 60.0, true},
      {2000, 1, 1, 24, 0, 60.0, true}, {2000, 1, 1, 24, 59, 60.0, false}, {2000, 0, 1, 0, 0, 0.0, false},
      {2000, 13, 1, 0, 0, 0.0, false},  {2000, 4, 31, 0, 0, 0.0, false},  {2000, 1, -5, 0, 0, 0.0, true},
      {2000, 1, 1, 0, 0, 1e300, false},
  };
  for (const Case& c : dates) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute
                                    << ":" << c.seconds);
    EXPECT_EQ(mjd::time::IsValidDateTime(c.year, c.month, c.day, c.hour, c.minute, c.seconds), c.valid);
  }
  // Both ends of the week count, so 604800.0 is valid although it is also second 0 of the next
  // week.
  EXPECT_TRUE(mjd::time::IsValidDateTime(5965, 604800.0));
  EXPECT_TRUE(mjd::time::IsValidDateTime(0, 0.0));
  EXPECT_FALSE(mjd::time::IsValidDateTime(5966, 0.0));
  EXPECT_FALSE(mjd::time::IsValidDateTime(-1, 0.0));
  EXPECT_FALSE(mjd::time::IsValidDateTime(100, -0.001));
  EXPECT_FALSE(mjd::time::IsValidDateTime(100, 604800.001));
  EXPECT_FALSE(mjd::time::IsValidDateTime(100, std::nan("")));
}

// The reference is std::chrono's civil calendar, not the formulas under test.
TEST(MjdTime, RandomInstantsAgreeWithTheCivilCalendar) {
  using namespace std::chrono;
  // Day number of 1 January 1970, from which sys_days counts.
  constexpr long long kMjdOfUnixEpoch = 40587;
  // Starting at the first GPS day keeps gpsDays from going negative, so the plain division and
  // remainder below give the right week and day.
  const sys_days first = sys_days{year{1980} / January / 6};
  const sys_days last = sys_days{year{2100} / February / 28};
  const long long spanMs = duration_cast<milliseconds>(last - first).count();
  // A fixed seed repeats the same instants on each run, so a failure can be reproduced.
  std::mt19937_64 random(20070305);
  std::uniform_int_distribution<long long> pick(0, spanMs - 1);

  for (int i = 0; i < 10000; ++i) {
    const sys_time<milliseconds> instant = first + milliseconds{pick(random)};
    const sys_days day = floor<days>(instant);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> clock{instant - day};
    const long long mjdDay = day.time_since_epoch().count() + kMjdOfUnixEpoch;
    const double msOfDay = static_cast<double>((instant - day).count());
    const long long gpsDays = mjdDay - 44244;
    const int gpsWeek = static_cast<int>(gpsDays / 7);
    const double secondsOfWeek = static_cast<double>(gpsDays % 7) * 86400.0 + msOfDay / 1000.0;
    const int y = static_cast<int>(ymd.year());
    const int mo = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const double seconds = clock.seconds().count() + clock.subseconds().count() / 1000.0;
    SCOPED_TRACE(testing::Message() << y << "-" << mo << "-" << d << " ms " << msOfDay);

    mjd::time fromDate(y, mo, d, static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                       seconds);
    // ASSERT rather than EXPECT: the first mismatch ends the test instead of repeating itself for
    // thousands of instants.
    ASSERT_EQ(fromDate.GetMjdDay(), mjdDay);
    ASSERT_NEAR(fromDate.GetMjdFractMilliseconds(), msOfDay, 1e-6);
    ASSERT_NEAR(fromDate.GetAsMjd(), mjdDay + msOfDay / 86400000.0, 1e-9);
    int week = 0;
    double sow = 0.0;
    fromDate.GetAsGpsTime(week, sow);
    ASSERT_EQ(week, gpsWeek);
    ASSERT_NEAR(sow, secondsOfWeek, 1e-9);

    // Built from the reference week and seconds, not from fromDate, so an error in one conversion
    // cannot hide one in the other.
    const mjd::time fromGps(gpsWeek, secondsOfWeek);
    int gy, gmo, gd, gh, gmi;
    double gs;
    fromGps.GetAsDate(gy, gmo, gd, gh, gmi, gs);
    ASSERT_EQ(gy, y);
    ASSERT_EQ(gmo, mo);
    ASSERT_EQ(gd, d);
    ASSERT_EQ(gh, clock.hours().count());
    ASSERT_EQ(gmi, clock.minutes().count());
    ASSERT_NEAR(gs, seconds, 1e-6);
    // The difference of days is 0 on 1 January, hence the 1 added.
    ASSERT_EQ(fromGps.GetDayOfYear(), (day - sys_days{ymd.year() / January / 1}).count() + 1);
  }
}

TEST(MjdTime, TheLastMicrosecondsOfADayStayOnThatDay) {
  // 2020-05-31 is day 59000 and the 152nd day of its year.
  const double msBeforeMidnight[] = {0.04, 0.02, 0.01, 0.001, 0.000015};
  for (const double before : msBeforeMidnight) {
    SCOPED_TRACE(testing::Message() << before << " ms before midnight");
    mjd::time t;
    t.SetAsMjd(59000, mjd::time::kMillisecondsPerDay - before);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0.0;
    t.GetAsDate(y, mo, d, h, mi, s);
    EXPECT_EQ(y, 2020);
    EXPECT_EQ(mo, 5);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(mi, 59);
    EXPECT_GT(s, 59.9999);
    // The seconds must stay below 60, with no rounding up to 23:59:60.
    EXPECT_LT(s, 60.0);
    double dayOfMonth = 0.0;
    t.GetAsDate(y, mo, dayOfMonth);
    EXPECT_EQ(mo, 5);
    EXPECT_GT(dayOfMonth, 31.999);
    // A value of 32.0 would mean 1 June, already the next month.
    EXPECT_LT(dayOfMonth, 32.0);
    EXPECT_EQ(t.GetDayOfYear(), 152);
  }
}

TEST(MjdTime, SecondsBeforeTheStartOfAWeekBelongToTheDaysBeforeIt) {
  // 7 * 2100 + 44244 = 58944, the first day of week 2100.
  const long weekStart = 7L * 2100 + 44244;
  // Negative seconds go down to the day before and leave a fraction that is not negative: -86400.5
  // s is two days back plus 86399.5 s. Read back as GPS time it is week 2099 with 604800 - 86400.5
  // = 518399.5 s.
  const struct {
    double secondsOfWeek;
    long dayAfterWeekStart;
    double fraction;
    int week;
    double normalisedSecondsOfWeek;
  } cases[] = {
      {-13.0, -1, 86387000.0, 2099, 604787.0},
      {-86400.0, -1, 0.0, 2099, 518400.0},
      {-86400.5, -2, 86399500.0, 2099, 518399.5},
      {-604800.0, -7, 0.0, 2099, 0.0},
      {90000.0, 1, 3600000.0, 2100, 90000.0},
      {0.0, 0, 0.0, 2100, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsOfWeek);
    const mjd::time t(2100, c.secondsOfWeek);
    EXPECT_EQ(t.GetMjdDay(), weekStart + c.dayAfterWeekStart);
    // Compared exactly, since whole and half seconds have no rounding error in a double.
    EXPECT_EQ(t.GetMjdFractMilliseconds(), c.fraction);
    int week = 0;
    double sow = 0.0;
    t.GetAsGpsTime(week, sow);
    EXPECT_EQ(week, c.week);
    EXPECT_EQ(sow, c.normalisedSecondsOfWeek);
  }
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double s = 0.0;
  mjd::time(2100, -13.0).GetAsDate(y, mo, d, h, mi, s);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(mi, 59);
  EXPECT_EQ(s, 47.0) << "never 00:00:-13";
}

}  // namespace
