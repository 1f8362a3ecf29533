/*
 * Checks how GPS minus UTC leap seconds are looked up in a table, kept in the registry and applied
 * to satellite times. A CGPSLeapSeconds object reads the stored value when built, takes raises in
 * memory and merges them back when destroyed, so many tests use an inner block to end its life
 * before looking at the registry. The fixtures replace the registry, the runtime folder and the
 * clock, which makes "today" a chosen date. The clock offset set by SetDeltaUTCTime outlives a
 * test, so tests that change it leave it at zero.
 */
#include "Components/Basics/DeltaUTCTime.h"
#include "Components/Basics/GPSLeapSeconds.h"
#include "Components/Basics/SatelliteTimeAndLeapSeconds.h"
#include "Components/Basics/SattelliteTime.h"
#include "Components/Basics/tests/RecordingEventLog.h"
#include "platform/process/Clock.h"
#include "platform/process/NamedLock.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using platform::registry::Hive;

constexpr const char* kKey = "Software\\Corvex";
constexpr const char* kValue = "GPSLeapSeconds";

system_clock::time_point utc(int y, unsigned mo, unsigned d, int h = 0) {
  return sys_days{year{y} / month{mo} / day{d}} + hours{h};
}

std::optional<std::string> stored() { return platform::registry::readString(Hive::LocalMachine, kKey, kValue); }

// A failed ASSERT_TRUE here only returns from this helper: the calling test is marked as failed
// but runs on.
void store(const std::string& value) {
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kKey, kValue, value));
}

// Members are built in the order declared and destroyed in reverse: the folder must exist before
// the environment names it, and the clock must outlive the scope that installs it.
class LeapSeconds : public testing::Test {
 protected:
  testsupport::ScopedRegistry registry;
  // The lock "GPSLeapSeconds" of this test's own: other test processes running at the same
  // time take the machine-wide one.
  testsupport::TempDir runtimeFolder;
  testsupport::ScopedEnv runtime{"XDG_RUNTIME_DIR", runtimeFolder.path()};
  platform::process::ManualClock clock{utc(2026, 12, 13, 18)};
  platform::process::ScopedClock scoped{clock};
};

TEST_F(LeapSeconds, TableGivesTheValueInForceOnEachDay) {
  struct Case {
    int y;
    unsigned mo, d;
    long expected;
  };
  // Most dates come in pairs around a step, such as 0 on 30 June 1981 and 1 on 1 July 1981, so a
  // step placed one day off fails.
  const Case cases[] = {{1980, 1, 6, 0},    {1981, 6, 30, 0},  {1981, 7, 1, 1},   {1998, 12, 31, 12},
                        {1999, 1, 1, 13},   {2005, 12, 31, 13}, {2006, 1, 1, 14}, {2008, 12, 31, 14},
                        {2009, 1, 1, 15},   {2016, 12, 31, 17}, {2017, 1, 1, 18}, {2026, 12, 13, 18}};
  for (const Case& c : cases) {
    EXPECT_EQ(GpsUtcTableLeapSeconds(mjd::time(c.y, static_cast<int>(c.mo), static_cast<int>(c.d), 12, 0, 0.0)),
              c.expected)
        << c.y << "-" << c.mo << "-" << c.d;
  }
}

TEST_F(LeapSeconds, AMissingValueIsStoredWithTheLeapSecondsInForceNow) {
  struct Case {
    system_clock::time_point now;
    long expected;
  };
  const Case cases[] = {{utc(2026, 12, 13), 18}, {utc(2008, 6, 1), 14}, {utc(2012, 7, 1, 1), 16}};
  for (const Case& c : cases) {
    // The previous round stored its own value. Without this delete the 18 of the first round would
    // still be there for 2008, where 14 is expected.
    platform::registry::deleteValue(Hive::LocalMachine, kKey, kValue);
    clock.setNow(c.now);
    const CGPSLeapSeconds leapSeconds;
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(), c.expected);
    // Checked while the object is still alive, so the value must be written by now and not only on
    // destruction.
    EXPECT_EQ(stored(), std::to_string(c.expected));
  }
}

TEST_F(LeapSeconds, AStaleStoredValueServesTodaysDataWithTheTablesValue) {
  store("14");
  {
    const CGPSLeapSeconds leapSeconds;
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(), 18);
  }
  // Serving 18 from the table does not count as a raise, so the stored 14 is left alone even after
  // the object is gone.
  EXPECT_EQ(stored(), "14");
  store("19");
  // A stored value above the table's 18 wins, so the larger of the two is served.
  EXPECT_EQ(CGPSLeapSeconds().GetGPSLeapSeconds(), 19);
}

TEST_F(LeapSeconds, OnlyIncreasesAreTakenAndMergedBackAtTheEnd) {
  clock.setNow(utc(2008, 6, 1));
  store("14");
  {
    RecordingEventLog events;
    CGPSLeapSeconds leapSeconds;
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(), 14);
    // Smaller than the 14 in use: the value is refused and reported as the first of the two events
    // below.
    leapSeconds.SetGPSLeapSeconds(13);
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(), 14);
    leapSeconds.SetGPSLeapSeconds(15);
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(), 15);
    // Setting the same value again is neither an error nor a change; a third report would break
    // the comparison of the whole list.
    leapSeconds.SetGPSLeapSeconds(15);
    // The raise to 15 lives only in memory until the closing brace below.
    EXPECT_EQ(stored(), "14");
    EXPECT_EQ(events.reports,
              (std::vector<std::string>{"1 CGPSLeapSeconds::SetGPSLeapSeconds -> LeapSecondsHandling: received a too "
                                        "small value for gps leap seconds (smaller than previously stored)",
                                        "2 Basics -> CGPSLeapSeconds::SetGPSLeapSeconds() from 14 to 15"}));
  }
  EXPECT_EQ(stored(), "15");

  {
    CGPSLeapSeconds leapSeconds;
    leapSeconds.SetGPSLeapSeconds(17);
    // Plays another process that stores a larger value meanwhile. On destruction the object holds
    // 17 and finds 18, and the merge must not lower it.
    store("18");
  }
  EXPECT_EQ(stored(), "18");

  {
    const CGPSLeapSeconds unchanged;
    // An object that took no raise has nothing to merge, so it must not bring the deleted value
    // back.
    platform::registry::deleteValue(Hive::LocalMachine, kKey, kValue);
  }
  EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(LeapSeconds, AnotherHolderOfTheLockDelaysTheReadByFiveSecondsAtMost) {
  store("19");
  // Held until the end of the test, so the object below cannot get the lock while it reads. It
  // waits kLockWaitMs and then reads anyway, which is why 19 still arrives.
  const auto held = platform::process::NamedLock::tryAcquire("GPSLeapSeconds");
  ASSERT_TRUE(held);
  const std::uint64_t before = clock.tickMs();
  const CGPSLeapSeconds leapSeconds;
  EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(), 19);
  EXPECT_GE(clock.tickMs() - before, CGPSLeapSeconds::kLockWaitMs);
  // The wait is measured on the manual clock; 100 ms of slack allows for the step size of the
  // waiting.
  EXPECT_LE(clock.tickMs() - before, CGPSLeapSeconds::kLockWaitMs + 100);
}

TEST_F(LeapSeconds, DataOfEachYearGetsItsOwnValue) {
  // The stored 18 must not leak into older data: 2010 still gives 15 and 2007 gives 14.
  store("18");
  EXPECT_EQ(GetGPSLeapSeconds(mjd::time(2010, 5, 1, 0, 0, 0.0)), 15);
  EXPECT_EQ(GetGPSLeapSeconds(mjd::time(2007, 5, 1, 0, 0, 0.0)), 14);
  EXPECT_EQ(GetGPSLeapSeconds(mjd::time(2026, 5, 1, 0, 0, 0.0)), 18);
}

std::optional<std::string> storedFirstDay() {
  return platform::registry::readString(Hive::LocalMachine, kKey, "GPSLeapSecondsFromMjd");
}

long mjdOf(int y, int mo, int d) { return mjd::time(y, mo, d, 0, 0, 0.0).GetMjdDay(); }

TEST_F(LeapSeconds, AValueBeyondTheTableHoldsOnlyFromItsFirstDay) {
  const struct {
    // A value above the table has no date of its own, so a first day is kept beside it as a
    // decimal day number. A missing or unusable one is replaced by today, 2026-12-13, which is day
    // 61387. The 57000 is unusable because the table's last step, 1 January 2017, is day 57754.
    const char* firstDay;  // stored beside the value; nullptr: none
    long expectedFirstMjd;
  } cases[] = {
      {nullptr, mjdOf(2026, 12, 13)},                                // first read today
      {"61406", 61406},                                            // 2027-01-01
      {"57000", mjdOf(2026, 12, 13)},                              // before the table's last step: ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstDay ? c.firstDay : "none");
    // Each round leaves a first day behind, which would otherwise decide the next one.
    platform::registry::deleteValue(Hive::LocalMachine, kKey, "GPSLeapSecondsFromMjd");
    if (c.firstDay) ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kKey, "GPSLeapSecondsFromMjd",
                                                                c.firstDay));
    store("19");
    const CGPSLeapSeconds leapSeconds;
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(), 19);
    mjd::time epoch;
    epoch.SetAsMjd(mjdOf(2020, 5, 1), 0.0);
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(epoch), 18) << "data since 2017 keep the table's value";
    // The last millisecond of the day before: the change must fall exactly at midnight.
    epoch.SetAsMjd(c.expectedFirstMjd - 1, 86399999.0);
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(epoch), 18);
    epoch.SetAsMjd(c.expectedFirstMjd, 0.0);
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(epoch), 19);
    epoch.SetAsMjd(mjdOf(2010, 5, 1), 0.0);
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(epoch), 15);
    EXPECT_EQ(storedFirstDay(), std::to_string(c.expectedFirstMjd)) << "a later run keeps the same first day";
  }
}

TEST_F(LeapSeconds, ARaiseBeyondTheTableHoldsFromTheDayItWasMade) {
  store("18");
  {
    CGPSLeapSeconds leapSeconds;
    mjd::time yesterday;
    yesterday.SetAsMjd(mjdOf(2026, 12, 12), 0.0);
    mjd::time today;
    // Midnight at the start of today, while the clock stands at 18:00. The raise below still
    // covers it, since it counts from the whole day on which it is made.
    today.SetAsMjd(mjdOf(2026, 12, 13), 0.0);
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(today), 18);
    leapSeconds.SetGPSLeapSeconds(19);
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(yesterday), 18);
    EXPECT_EQ(leapSeconds.GetGPSLeapSeconds(today), 19);
  }
  EXPECT_EQ(stored(), "19");
  EXPECT_EQ(storedFirstDay(), std::to_string(mjdOf(2026, 12, 13)));

  // By now the stored first day must decide, not the current date. Were it taken anew as 1 March
  // 2027, data of 5 January would fall back to 18.
  clock.setNow(utc(2027, 3, 1));
  const CGPSLeapSeconds nextRun;
  mjd::time epoch;
  epoch.SetAsMjd(mjdOf(2026, 12, 12), 0.0);
  EXPECT_EQ(nextRun.GetGPSLeapSeconds(epoch), 18);
  epoch.SetAsMjd(mjdOf(2027, 1, 5), 0.0);
  EXPECT_EQ(nextRun.GetGPSLeapSeconds(epoch), 19);
}

TEST(DeltaUTCTime, OffsetsBeyondADayAreTakenAsZero) {
  struct Case {
    double offset, expected;
  };
  // Exactly one day either way is still accepted; one second more, or a value that is not a
  // number, gives zero.
  const Case cases[] = {{2.5, 2.5}, {86400.0, 86400.0}, {-86400.0, -86400.0}, {86401.0, 0.0}, {-1e9, 0.0},
                        {std::nan(""), 0.0}};
  for (const Case& c : cases) {
    SetDeltaUTCTime(c.offset);
    EXPECT_EQ(GetDeltaUTCTime(), c.expected) << c.offset;
  }
  SetDeltaUTCTime(0.0);
}

TEST(DeltaUTCTime, OffsetFromAReferenceClockAndLocalTimeOffset) {
  platform::process::ManualClock clock(utc(2007, 3, 5, 14));
  platform::process::ScopedClock scoped(clock);
  SetDeltaUTCTimeFromReference(CSystemTime(2007, 3, 5, 13, 59, 57.5));
  // The offset is the computer's clock minus the reference: 14:00:00 less 13:59:57.5 is 2.5 s.
  EXPECT_DOUBLE_EQ(GetDeltaUTCTime(), 2.5);
  // 25 hours behind the clock is 90000 s, beyond the limit of one day, so the offset becomes zero.
  SetDeltaUTCTimeFromReference(CSystemTime(2007, 3, 4, 13, 0, 0.0));
  EXPECT_EQ(GetDeltaUTCTime(), 0.0);

  // POSIX zone texts count westward as positive, so -5:30 means five and a half hours ahead of
  // UTC, or 330 minutes.
  testsupport::ScopedEnv zone("TZ", "IST-5:30");
  EXPECT_DOUBLE_EQ(GetDeltaLocalTimeUTC(), 330.0);
}

// Fixes a common starting point for the satellite time tests: 14:00 on 5 March 2007, 14 leap
// seconds and a computer clock 2 s fast. UTC is therefore 13:59:58 and GPS time 14:00:12.
class SatelliteTimes : public LeapSeconds {
 protected:
  void SetUp() override {
    store("14");
    clock.setNow(utc(2007, 3, 5, 14));
    SetDeltaUTCTime(2.0);
  }
  void TearDown() override { SetDeltaUTCTime(0.0); }
  static double secondsOf(const mjd::time& t) { return t.GetMjdDay() * 86400.0 + t.GetMjdFractMilliseconds() / 1000.0; }
  // Must name the same instant as the clock set in SetUp; it is initialised on its own and does
  // not follow the clock.
  const double now = secondsOf(mjd::time(2007, 3, 5, 14, 0, 0.0));
};

TEST_F(SatelliteTimes, CurrentTimeIsCorrectedForClockOffsetAndLeapSeconds) {
  EXPECT_DOUBLE_EQ(secondsOf(CSattelliteTime()), now - 2.0);
  EXPECT_DOUBLE_EQ(secondsOf(CSattelliteTime(true)), now - 2.0 + 14.0);
  EXPECT_DOUBLE_EQ(secondsOf(CSattelliteTime(2007, 3, 5, 14, 0, 0.0)), now - 2.0);
  DBTIMESTAMP stamp;
  stamp.year = 2007;
  stamp.month = 3;
  stamp.day = 5;
  stamp.hour = 14;
  // With false the 2 s clock offset is not taken off, unlike in the calendar form above.
  EXPECT_DOUBLE_EQ(secondsOf(CSattelliteTime(stamp, false)), now);
}

TEST_F(SatelliteTimes, ConversionsApplyTheLeapSecondsOnceAndCopiesKeepTheMark) {
  CSattelliteTime time(false);
  time.AdjustFromUTCToGPSTime();
  // The second call must change nothing, because the time is already marked as GPS; otherwise 28 s
  // would be added instead of 14.
  time.AdjustFromUTCToGPSTime();
  EXPECT_TRUE(time.IsGPS());
  EXPECT_DOUBLE_EQ(secondsOf(time), now - 2.0 + 14.0);

  const CSattelliteTime copy(time);
  EXPECT_TRUE(copy.IsGPS());
  CSattelliteTime assigned;
  assigned = time;
  EXPECT_TRUE(assigned.IsGPS());

  // Had the copy lost its mark, the next call would add the leap seconds a second time.
  CSattelliteTime fromCopy(copy);
  fromCopy.AdjustFromUTCToGPSTime();
  EXPECT_DOUBLE_EQ(secondsOf(fromCopy), now - 2.0 + 14.0);
  fromCopy.AdjustFromGPSToUTCTime();
  fromCopy.AdjustFromGPSToUTCTime();
  EXPECT_FALSE(fromCopy.IsGPS());
  EXPECT_DOUBLE_EQ(secondsOf(fromCopy), now - 2.0);
}

TEST_F(SatelliteTimes, ConversionsAroundALeapSecondReturnToTheSameUtcTime) {
  struct Case {
    std::int16_t utcYear;
    std::uint16_t utcMonth, utcDay, utcHour, utcMinute, utcSecond;
    // Seconds after midnight on 1 January 2017 in GPS time. For 23:59:50 UTC, 17 s more give
    // 00:00:07 of the new year.
    int gpsSecondOf2017;
  };
  // 17 leap seconds up to the end of 2016, 18 from 1 January 2017.
  const Case cases[] = {
      {2016, 12, 31, 23, 59, 50, 7},
      {2016, 12, 31, 23, 59, 59, 16},
      {2017, 1, 1, 0, 0, 0, 18},
      {2017, 1, 1, 0, 0, 2, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "GPS second " << c.gpsSecondOf2017);
    DBTIMESTAMP stamp;
    stamp.year = c.utcYear;
    stamp.month = c.utcMonth;
    stamp.day = c.utcDay;
    stamp.hour = c.utcHour;
    stamp.minute = c.utcMinute;
    stamp.second = c.utcSecond;
    const CSattelliteTime utc(stamp, false);

    CSattelliteTime time(utc);
    time.AdjustFromUTCToGPSTime();
    EXPECT_EQ(static_cast<const mjd::time&>(time), mjd::time(2017, 1, 1, 0, 0, c.gpsSecondOf2017));
    // The GPS date alone misleads here: 00:00:07 already lies in 2017, but taking off 18 would
    // give 23:59:49. The way back must use the 17 in force at the UTC instant.
    time.AdjustFromGPSToUTCTime();
    EXPECT_EQ(static_cast<const mjd::time&>(time), static_cast<const mjd::time&>(utc));
  }
}

TEST_F(SatelliteTimes, TimeTextsAndLocalTime) {
  testsupport::ScopedEnv zone("TZ", "CET-1");
  const CSattelliteTime time(2007, 3, 5, 8, 30, 2.0);
  CString text;
  time.getSatteliteTime(text);
  EXPECT_EQ(text, "08:30:00");
  double mjdValue = 0.0;
  time.getSatteliteTime(mjdValue);
  EXPECT_DOUBLE_EQ(mjdValue, time.GetAsMjd());
  // This text follows the current time, not the 08:30 held by the object: 14:00:00 less 2 s, plus
  // one hour for the zone, is 14:59:58.
  time.getLocalSatteliteTime(text);
  EXPECT_EQ(text, "14:59:58");
}

TEST_F(SatelliteTimes, PersistedWithTheLeapSecondsOfItsDay) {
  CSatelliteTimeAndLeapSeconds saved(true);
  EXPECT_EQ(saved.leapSeconds(), 14);
  ASSERT_EQ(saved.getSize(), 16);
  BYTE image[16] = {};
  saved.SaveData(image);
  // The leap seconds start at byte 12 of the 16-byte image.
  EXPECT_EQ(image[12], 14);

  // A new object now starts with 18, so the 14 seen after loading can only come from the image.
  clock.setNow(utc(2026, 12, 13, 18));
  CSatelliteTimeAndLeapSeconds loaded;
  EXPECT_EQ(loaded.leapSeconds(), 18);
  ASSERT_TRUE(loaded.LoadData(image, sizeof image));
  EXPECT_EQ(loaded.leapSeconds(), 14);
  EXPECT_EQ(static_cast<const mjd::time&>(loaded.time()), static_cast<const mjd::time&>(saved.time()));
  EXPECT_FALSE(loaded.LoadData(nullptr, sizeof image));

  const CSatelliteTimeAndLeapSeconds copy(saved);
  EXPECT_TRUE(copy.time().IsGPS());
}

}  // namespace

TEST(GpsUtcLeapSecondSteps, RowsAreTheTablesOwnStepsInDayOrder) {
  const auto steps = GpsUtcLeapSecondSteps();
  ASSERT_EQ(steps.size(), 18u);
  long previousDay = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_GT(steps[i].firstMjd, previousDay);
    EXPECT_EQ(steps[i].gpsMinusUtc, static_cast<long>(i + 1));
    // Half a day after the first midnight the row's own value holds, half a day before it one
    // less; for the first row that is 1 and 0.
    EXPECT_EQ(GpsUtcTableLeapSeconds(mjd::time(static_cast<double>(steps[i].firstMjd) + 0.5)), steps[i].gpsMinusUtc);
    EXPECT_EQ(GpsUtcTableLeapSeconds(mjd::time(static_cast<double>(steps[i].firstMjd) - 0.5)), steps[i].gpsMinusUtc - 1);
    previousDay = steps[i].firstMjd;
  }
}
