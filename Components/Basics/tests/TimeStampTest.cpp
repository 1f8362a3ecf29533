/*
 * Checks the current time as text, as DBTIMESTAMP and as an automation date, with the process
 * clock held at one moment and the zone set through TZ, so that local and system time can be told
 * apart.
 */
#include "Components/Basics/TimeStamp.h"
#include "platform/process/Clock.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace {

using namespace std::chrono;

class TimeStamps : public testing::Test {
 protected:
  platform::process::ManualClock clock{sys_days{year{2007} / March / 5} + hours{14} + minutes{2} + seconds{9} +
                                       milliseconds{123}};
  platform::process::ScopedClock scoped{clock};
};

TEST_F(TimeStamps, FormsOfTheCurrentTime) {
  struct Case {
    const char* zone;
    const char* dateTime;
    int localHour;
  };
  // POSIX zone strings count hours west of UTC: CET-1 turns 14 into 15, HST10 turns it into 4.
  const Case cases[] = {{"UTC0", "05.03.2007 14:02:09.123", 14}, {"CET-1", "05.03.2007 15:02:09.123", 15},
                        {"HST10", "05.03.2007 04:02:09.123", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    testsupport::ScopedEnv zone("TZ", c.zone);
    EXPECT_EQ(TIME::GetCurrentDateTime(), c.dateTime);
    DBTIMESTAMP local;
    TIME::GetCurrentLocalTime(local);
    EXPECT_EQ(local.hour, c.localHour);
    DBTIMESTAMP system;
    TIME::GetCurrentSystemTime(system);
    EXPECT_EQ(system.year, 2007);
    EXPECT_EQ(system.month, 3);
    EXPECT_EQ(system.day, 5);
    EXPECT_EQ(system.hour, 14);
    EXPECT_EQ(system.minute, 2);
    EXPECT_EQ(system.second, 9);
    EXPECT_EQ(system.fraction, 123000000u);
  }
}

TEST_F(TimeStamps, AutomationDateCountsFromTheEndOf1899) {
  testsupport::ScopedEnv zone("TZ", "UTC0");
  // The clock's 123 ms are absent from the expected value, as the date carries whole seconds.
  EXPECT_NEAR(TIME::GetCurrentEpochAsDouble(), 39146.0 + (14 * 3600 + 2 * 60 + 9) / 86400.0, 1e-9);
  clock.setNow(sys_days{year{1899} / December / 29} + hours{6});
  // Before day zero the fraction still counts forward from midnight: day -1 at 06:00 is -1.25, not
  // -0.75.
  EXPECT_NEAR(TIME::GetCurrentEpochAsDouble(), -1.25, 1e-9);
}

}  // namespace
