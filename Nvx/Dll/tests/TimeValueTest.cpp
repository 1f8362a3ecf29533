/*
 * Checks the time value that holds a calendar instant, a fraction of a second and a zone in hours,
 * through its conversions to and from MJD, GPS time, file stamps and system structures. MJDs and
 * fields are local time, GetTime() is the instant, and MjdUTC() is the local MJD less the zone.
 * Results therefore depend on the process's TZ, which ZoneSetting holds for a scope, and on the
 * installed clock, which ManualClock replaces. The last test compares the local fields with
 * Python's for random instants.
 */
#include "Components/Basics/SystemTime.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"
#include "Nvx/Dll/tests/CommandOutput.h"
#include "Nvx/Dll/tests/TimeTestSupport.h"
#include "platform/process/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <dlfcn.h>
#include <memory>
#include <sstream>

namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

constexpr int64_t k20031231134507 = 1072878307;  // 2003-12-31 13:45:07 UTC
const char* const kZones[] = {"UTC", "Asia/Shanghai", "Europe/Berlin", "America/St_Johns"};

// Reads the fields in whatever TZ is set at the moment of the call, so a ZoneSetting must be alive
// for a fixed expected key.
long fieldKey(const CNvxTime& t) { return localFieldKey(t.GetTime()); }

// The clock a test installs through platform/process is the one the time value and Basics
// both read: the two libraries share one platform_process.
TEST(NvxTimeValueTest, OneClockServesThisLibraryAndBasics) {
  // With UTC as the local zone, the local time value and the UTC time from Basics can be held
  // against the same fields.
  ZoneSetting zone("UTC");
  platform::process::ManualClock manual{system_clock::time_point{seconds{k20031231134507}}};
  // Declared after manual, so it is destroyed first and the clock it refers to outlives it.
  platform::process::ScopedClock installed(manual);

  EXPECT_EQ(CNvxTime().GetTime().GetTime(), k20031231134507);
  EXPECT_DOUBLE_EQ(CNvxTime::CurrentTime(), CNvxTime::Mjd(2003, 12, 31, 13, 45, 7.0));
  CSystemTime basics;
  basics.SetToCurrentUTCTime();
  EXPECT_NEAR(basics.GetAsMjd(), CNvxTime::Mjd(2003, 12, 31, 13, 45, 7.0), 1e-9);

  // 86400000 ms are one day; both libraries must see the step, so neither may keep an earlier
  // reading.
  manual.advanceMs(86400000);
  basics.SetToCurrentUTCTime();
  EXPECT_EQ(CNvxTime().GetTime().GetTime(), k20031231134507 + 86400);
  EXPECT_NEAR(basics.GetAsMjd(), CNvxTime::Mjd(2004, 1, 1, 13, 45, 7.0), 1e-9);
}

// Both libraries find the clock in platform/process's one shared library, not in a copy
// of their own (two copies would be two clocks, and two set-ups of every static there).
TEST(NvxTimeValueTest, TheClockLivesOnceInTheProcess) {
  // dlsym looks names up as the linker knows them, so the C++ function has to be given in its
  // mangled form.
  const char* const clockSymbol = "_ZN8platform7process5clockEv";
  for (const char* library : {"Nvx220.so", "libBasics.so"}) {
    // RTLD_NOLOAD only returns a handle to a library already in the process, so the check cannot
    // pass by loading a fresh one. It still takes a reference, which dlclose gives back.
    void* handle = ::dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr) << library;
    // A lookup through a handle also searches that library's dependencies; dladdr then tells which
    // file the address found really belongs to.
    void* clockFunction = ::dlsym(handle, clockSymbol);
    Dl_info info{};
    ASSERT_NE(::dladdr(clockFunction, &info), 0) << library;
    const std::string file = info.dli_fname ? info.dli_fname : "";
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is compared.
    EXPECT_EQ(file.substr(file.rfind('/') + 1), "libplatform_process.so") << library << " uses " << file;
    ::dlclose(handle);
  }
}

TEST(NvxTimeValueTest, StaticTimeScales) {
  EXPECT_DOUBLE_EQ(CNvxTime::Mjd(2000, 1, 1, 12, 0, 0.0), 51544.5);
  EXPECT_DOUBLE_EQ(CNvxTime::Mjd(1980, 1, 6, 0, 0, 0.0), 44244.0);
  unsigned long day = 0;
  double fraction = 0.0;
  EXPECT_DOUBLE_EQ(CNvxTime::Mjd(2000, 1, 1, 18, 0, 0.0, day, fraction), 51544.75);
  EXPECT_EQ(day, 51544u);
  EXPECT_DOUBLE_EQ(fraction, 0.75);
  EXPECT_DOUBLE_EQ(CNvxTime::GpsTime(1, 0.0), 44251.0);
  // Week 0 starts at MJD 44244, so this is 44244 + 9492 + 2.5 = 53738.5.
  EXPECT_DOUBLE_EQ(CNvxTime::GpsTime(1356, 86400.0 * 2.5), 44244.0 + 1356 * 7 + 2.5);

  struct Stamp {
    double stamp;
    int y, mo, d, h, mi;
    double s;
  };
  // A stamp reads yymmdd.hhmmss: 30415.123045 is 03-04-15 12:30:45. Year 49 becomes 2049 and 50
  // becomes 1950, while the three-digit 123 is taken as it stands.
  const Stamp stamps[] = {
      {491231.0, 2049, 12, 31, 0, 0, 0.0},   {500101.0, 1950, 1, 1, 0, 0, 0.0},
      {30415.123045, 2003, 4, 15, 12, 30, 45.0}, {1231231.235959, 123, 12, 31, 23, 59, 59.0},
      {31231.134507, 2003, 12, 31, 13, 45, 7.0},
  };
  for (const Stamp& s : stamps) {
    EXPECT_NEAR(CNvxTime::CduFilestamp(s.stamp), CNvxTime::Mjd(s.y, s.mo, s.d, s.h, s.mi, s.s), 1e-9) << s.stamp;
  }
  // NaN, negative and huge stamps all give 0.0.
  EXPECT_EQ(CNvxTime::CduFilestamp(std::nan("")), 0.0);
  EXPECT_EQ(CNvxTime::CduFilestamp(-1.0), 0.0);
  EXPECT_EQ(CNvxTime::CduFilestamp(1e300), 0.0);
}

// The edge cases of the value, in four zones (one with a half-hour offset).
TEST(NvxTimeValueTest, EdgeCasesInEveryZone) {
  for (const char* name : kZones) {
    ZoneSetting zone(name);
    SCOPED_TRACE(name);

    int week = -9;
    double secondsOfWeek = -9.0;
    EXPECT_TRUE(CNvxTime(1980, 1, 6, 0, 0, 0).GetGpsTime(week, secondsOfWeek));
    EXPECT_EQ(week, 0);
    EXPECT_EQ(secondsOfWeek, 0.0);
    // Eight days before the GPS start is -8 / 7, cut towards zero to week -1. The outputs are
    // filled even though the call returns false.
    EXPECT_FALSE(CNvxTime(1979, 12, 29, 0, 0, 0).GetGpsTime(week, secondsOfWeek));
    EXPECT_EQ(week, -1);
    EXPECT_FALSE(CNvxTime(1980, 1, 5, 23, 59, 59).GetGpsTime(week, secondsOfWeek));
    EXPECT_LT(secondsOfWeek, 0.0);
    EXPECT_TRUE(CNvxTime(2003, 12, 31, 13, 45, 7).GetGpsTime(week, secondsOfWeek));
    // 2003-12-31 is MJD 53004, and 53004 - 44244 = 8760 days = 1251 weeks and 3 days.
    EXPECT_EQ(week, 1251);
    EXPECT_NEAR(secondsOfWeek, 3 * 86400 + 13 * 3600 + 45 * 60 + 7, 1e-4);

    CNvxTime value(int64_t{0});
    EXPECT_DOUBLE_EQ(value.SetGpsTime(1, 0.0), 44251.0);
    EXPECT_DOUBLE_EQ(value.Mjd(), 44251.0);
    EXPECT_EQ(fieldKey(value), 19800113000000);

    // 2070 lies beyond the calendar-time range: the MJD is given, the value stays.
    EXPECT_DOUBLE_EQ(value.SetCduFilestamp(700101.0), CNvxTime::Mjd(2070, 1, 1, 0, 0, 0.0));
    EXPECT_DOUBLE_EQ(value.Mjd(), 44251.0);
    // The member takes year 70 as 2070 but 71 as 1971; the static CduFilestamp already takes 50 as
    // 1950.
    EXPECT_DOUBLE_EQ(value.SetCduFilestamp(710101.0), CNvxTime::Mjd(1971, 1, 1, 0, 0, 0.0));
    EXPECT_EQ(fieldKey(value), 19710101000000);
    value.SetCduFilestamp(30415.123045);
    EXPECT_EQ(fieldKey(value), 20030415123045);
    EXPECT_NEAR(value.GetFracSecond(), 0.0, 1e-6);

    CNvxTime fractional(51544.5 + 0.5 / 86400);
    EXPECT_EQ(fieldKey(fractional), 20000101120000);
    EXPECT_NEAR(fractional.GetFracSecond(), 0.5, 1e-6);
    EXPECT_NEAR(fractional.GetMilliSeconds(), 500.0, 1e-3);
    fractional.Timezone(5.5);
    // Assigning a CTime clears the fraction, as a CTime has whole seconds only, but keeps the zone
    // set before.
    fractional = CTime(k20031231134507);
    EXPECT_EQ(fractional.GetFracSecond(), 0.0);
    EXPECT_EQ(fractional.Timezone(), 5.5);
    EXPECT_EQ(fractional.GetTime().GetTime(), k20031231134507);

    // Out of range MJDs leave the value as it was.
    CNvxTime kept(int64_t{k20031231134507});
    // The range runs from 40588 into day 62519, so 10000 lies below it and 70000 above. Assigning
    // a double follows the same rule as Mjd().
    kept.Mjd(10000.0);
    kept.Mjd(std::nan(""));
    kept = 70000.0;
    EXPECT_EQ(kept.GetTime().GetTime(), k20031231134507);

    SYSTEMTIME old{};
    old.wYear = 1899;
    old.wMonth = 12;
    old.wDay = 31;
    // Fields before the calendar-time range give instant 0.
    EXPECT_EQ(CNvxTime(old).GetTime().GetTime(), 0);
    SYSTEMTIME fields{};
    fields.wYear = 2003;
    fields.wMonth = 12;
    fields.wDay = 31;
    fields.wHour = 13;
    fields.wMinute = 45;
    fields.wSecond = 7;
    EXPECT_EQ(fieldKey(CNvxTime(fields)), 20031231134507);

    const unsigned short dosDate = (23 << 9) | (12 << 5) | 31;
    // DOS times store seconds in steps of two: 3 means 6 s, hence 13:45:06. The DOS year counts
    // from 1980, so 23 is 2003.
    const unsigned short dosTime = (13 << 11) | (45 << 5) | 3;
    EXPECT_EQ(fieldKey(CNvxTime(dosDate, dosTime)), 20031231134506);
  }
}

TEST(NvxTimeValueTest, FileTimesAreInstants) {
  // FILETIME counts 100 ns ticks from 1601, which is 11644473600 s before 1970. The extra 1234567
  // ticks are 0.12 s and must not change the whole second.
  const uint64_t ticks = (uint64_t{k20031231134507} + 11644473600u) * 10000000u + 1234567u;
  FILETIME fileTime;
  fileTime.dwLowDateTime = static_cast<uint32_t>(ticks);
  fileTime.dwHighDateTime = static_cast<uint32_t>(ticks >> 32);
  EXPECT_EQ(CNvxTime(fileTime).GetTime().GetTime(), k20031231134507);
  // Sets the top bit of the 64-bit count; such a time gives instant 0.
  fileTime.dwHighDateTime = 0x80000000u;
  EXPECT_EQ(CNvxTime(fileTime).GetTime().GetTime(), 0);
}

// UTC is local time less the zone (hours east); the system zone is the standard offset.
TEST(NvxTimeValueTest, ZonesAreHoursEastAndUtcIsLocalLessTheZone) {
  struct Case {
    const char* zone;
    double hours;
    double summerDaylight;
  };
  const Case cases[] = {
      {"UTC", 0.0, 0.0}, {"Asia/Shanghai", 8.0, 0.0}, {"Europe/Berlin", 1.0, 1.0}, {"America/St_Johns", -3.5, 1.0}};
  platform::process::ManualClock manual;
  platform::process::ScopedClock installed(manual);
  for (const Case& c : cases) {
    ZoneSetting zone(c.zone);
    SCOPED_TRACE(c.zone);
    double daylight = -1.0;
    manual.setNow(system_clock::time_point(seconds(k20031231134507)));
    EXPECT_EQ(CNvxTime::LocalTimeZone(daylight), c.hours);
    EXPECT_EQ(daylight, 0.0);
    manual.setNow(system_clock::time_point(seconds(k20031231134507 - 170 * 86400)));  // 2003-07-14
    // The summer hour is reported apart in daylight, so the zone itself is the same in July and
    // December.
    EXPECT_EQ(CNvxTime::LocalTimeZone(daylight), c.hours);
    EXPECT_EQ(daylight, c.summerDaylight);

    CNvxTime value(2003, 12, 31, 13, 45, 7);
    value.Timezone(c.hours);
    // In winter the standard offset is the real one: MjdUTC is the instant's UTC MJD.
    EXPECT_NEAR(value.MjdUTC(), 40587.0 + (value.GetTime().GetTime() / 86400.0), 1e-9);
    // In Berlin 13:45:07 local is 12:45:07 UTC, 1/24 of a day less.
    EXPECT_NEAR(value.MjdUTC(), value.Mjd() - c.hours / 24, 1e-12);

    // Round trips through MjdUTC.
    for (double utc : {52999.25, 53004.5729976851851, 40600.0, 62000.75}) {
      CNvxTime trip(int64_t{0});
      trip.Timezone(c.hours);
      trip.MjdUTC(utc);
      EXPECT_NEAR(trip.MjdUTC(), utc, 1e-9) << utc;
    }
  }
}

TEST(NvxTimeValueTest, ComparisonsUseTheToleranceOnUtc) {
  ZoneSetting zone("Europe/Berlin");
  CNvxTime a(2003, 12, 31, 13, 45, 7);
  CNvxTime b(a);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a <= b);
  EXPECT_TRUE(a >= b);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(a > b);
  EXPECT_EQ(NvxCompare(a, b), 0);

  // A millisecond is about 1.2e-8 days and must count as a difference.
  b.Mjd(a.Mjd() + 0.001 / 86400);  // one millisecond later
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b > a);
  EXPECT_TRUE(a <= b);
  EXPECT_FALSE(a >= b);
  EXPECT_EQ(NvxCompare(a, b), -1);
  EXPECT_EQ(NvxCompare(b, a), 1);

  CNvxTime c(a);
  // Two steps of a double near 53004 are about 1.5e-11 days, or 1.3 microseconds, which must still
  // compare equal. The tolerance has to stay between this and the millisecond above.
  c.Mjd(std::nextafter(std::nextafter(a.Mjd(), 1e9), 1e9));
  EXPECT_TRUE(a == c);
  EXPECT_FALSE(a < c);

  // Another zone member: the same local fields lie an hour apart in UTC.
  CNvxTime east(a);
  east.Timezone(2.0);
  EXPECT_TRUE(east < a);

  // Date and time parts.
  const CNvxTime later(2003, 5, 2, 1, 0, 0), earlier(2003, 5, 1, 23, 0, 0);
  EXPECT_TRUE(CNvxTimeHelper::DatePartGreater(later, earlier));
  EXPECT_FALSE(CNvxTimeHelper::TimePartGreater(later, earlier));
  EXPECT_EQ(NvxCompareDatePart(later, earlier), 1);
  EXPECT_EQ(NvxCompareTimePart(later, earlier), -1);
  EXPECT_EQ(NvxCompareTimePart(later.GetTime(), earlier.GetTime()), -1);
  EXPECT_EQ(NvxCompareDatePart(later.GetTime(), later.GetTime()), 0);
  EXPECT_EQ(NvxCompare(later.GetTime(), earlier.GetTime()), 1);
}

// Local fields and MJDs of 20,000 random instants of the calendar-time range against
// Python's zoneinfo, in four zones, and back through the MJD.
TEST(NvxTimeValueTest, LocalFieldsMatchPythonForRandomInstants) {
  // The fixed seed gives the same instants on each run, 5000 per zone. The bounds leave room for
  // the offsets: the start, 1970-01-03 UTC, is still January 2 in St. John's, and the end,
  // 2030-01-17 17:06 UTC, is already January 18 in Shanghai, both inside the range.
  const std::string lines = commandOutput(
      "python3 -c \"import random,datetime,zoneinfo\n"
      "r=random.Random(58)\n"
      "zones=['UTC','Asia/Shanghai','Europe/Berlin','America/St_Johns']\n"
      "for i in range(20000):\n"
      "  z=zones[i//5000]; t=r.randrange(2*86400, 1894900000)\n"
      "  d=datetime.datetime.fromtimestamp(t, zoneinfo.ZoneInfo(z))\n"
      "  m=(d.replace(tzinfo=None)-datetime.datetime(1858,11,17)).total_seconds()/86400\n"
      "  print(z,t,d.strftime('%Y%m%d%H%M%S'),repr(m))\"");
  std::istringstream in(lines);
  std::string zoneName;
  int64_t instant = 0;
  long key = 0;
  double mjd = 0.0;
  int count = 0, mismatches = 0;
  std::string current;
  std::unique_ptr<ZoneSetting> zone;
  while (in >> zoneName >> instant >> key >> mjd) {
    if (zoneName != current) {
      // The old guard must go before the new one is made. In a plain assignment it would be
      // destroyed last and put the earlier TZ back over the new zone.
      zone.reset();
      zone = std::make_unique<ZoneSetting>(zoneName);
      current = zoneName;
    }
    CNvxTime value(instant);
    if (fieldKey(value) != key || std::fabs(value.Mjd() - mjd) > 1e-9) {
      ++mismatches;
      ADD_FAILURE() << zoneName << " " << instant << ": " << fieldKey(value) << " not " << key;
    }
    CNvxTime back(int64_t{0});
    back.Mjd(value.Mjd());
    // When clocks go back, two instants share the same local fields, and an MJD cannot tell them
    // apart. Either instant is accepted if the fields match.
    if (back.GetTime().GetTime() != instant && fieldKey(back) != key) {
      ++mismatches;
      ADD_FAILURE() << zoneName << " " << instant << " back: " << fieldKey(back) << " not " << key;
    }
    ++count;
    if (mismatches > 5) break;
  }
  // Also fails if Python gave no output, when the loop would not run and mismatches would stay 0.
  EXPECT_EQ(count, 20000);
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
