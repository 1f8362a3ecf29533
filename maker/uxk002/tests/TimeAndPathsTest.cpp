/*
 * Checks date conversion and rounding, the lookup of the shared folder, and the version check of
 * the common controls. The date test pins the process to UTC, because formatting goes through the
 * local time zone, and the path test works on a registry of its own.
 */
#include "maker/uxk002/SharedPath.h"
#include "maker/uxk002/TimeEx.h"
#include "maker/uxk002/UxkInitialize.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

// TZ is already set when SetUp runs, since zone_ is made together with the fixture; tzset then
// makes the C library read it. TearDown must restore the variable first and call tzset afterwards,
// or later tests would keep UTC.
class UtcZone : public ::testing::Test {
 protected:
  void SetUp() override { ::tzset(); }
  void TearDown() override {
    zone_.reset();
    ::tzset();
  }
  std::unique_ptr<testsupport::ScopedEnv> zone_ = std::make_unique<testsupport::ScopedEnv>("TZ", "UTC");
};

TEST_F(UtcZone, TimeExConvertsModifiedJulianDatesAndFormats) {
  struct Case {
    double mjd;
    const char* format;
    int mode;
    const char* text;
  };
  // Day 40587 is 1970-01-01 and 51544 is 2000-01-01; the fraction is seconds divided by 86400.
  // Mode 1 rounds to the nearest minute, mode 2 to the nearest hour: 10:29:45 falls back to 10:00,
  // while 23:30 goes up and carries into the next day.
  const Case cases[] = {
      {40587.0, "%Y-%m-%d %H:%M:%S", 0, "1970-01-01 00:00:00"},
      {51544.5, "%m-%d-%y %I:%M", 0, "01-01-00 12:00"},
      // 10:20:45 shown to the minute rounds up.
      {51544.0 + (10 * 3600 + 20 * 60 + 45) / 86400.0, "%H:%M", 1, "10:21"},
      {51544.0 + (10 * 3600 + 20 * 60 + 45) / 86400.0, "%H:%M:%S", 0, "10:20:45"},
      // Rounded to the minute or the hour, the smaller units read zero.
      {51544.0 + (10 * 3600 + 20 * 60 + 45) / 86400.0, "%H:%M:%S", 1, "10:21:00"},
      {51544.0 + (10 * 3600 + 20 * 60 + 15) / 86400.0, "%H:%M:%S", 1, "10:20:00"},
      {51544.0 + (10 * 3600 + 29 * 60 + 45) / 86400.0, "%H:%M:%S", 2, "10:00:00"},
      {51544.0 + (23 * 3600 + 30 * 60) / 86400.0, "%Y-%m-%d %H:%M", 2, "2000-01-02 00:00"},
  };
  for (const Case& c : cases) {
    CTimeEx time(c.mjd);
    EXPECT_NEAR(time.Mjd(), c.mjd, 1e-9);
    EXPECT_EQ(time.Format(c.format, c.mode), c.text);
  }
  // 86400 seconds are one day after the epoch, hence 40587 + 1.
  EXPECT_DOUBLE_EQ(CTimeEx(std::time_t(86400)).Mjd(), 40588.0);
}

TEST(UxkGetSharedPath, ReadsTheSharedFolderFromTheMachineKey) {
  testsupport::ScopedRegistry registry;
  EXPECT_EQ(UxkGetSharedPath(2), "");
  using platform::registry::Hive;
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", "/srv/terrak/shared"));
  EXPECT_EQ(UxkGetSharedPath(2), "/srv/terrak/shared");
  EXPECT_EQ(UxkGetSharedPath(1), "");
  // The registry holds GBK; the folder is a path.
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", "/srv/\xB2\xE2/Shared"));
  EXPECT_EQ(UxkGetSharedPath(2), "/srv/测/Shared");
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", "/srv/\xB5"));
  EXPECT_EQ(UxkGetSharedPath(2), "") << "half a character names no folder";
}

TEST(UxkInitialize, CommonControlsCheckPasses) {
  CUxkInitialize init;
  EXPECT_NE(init.IsComCtl32VersionValid(), 0);
  // The high 16 bits hold the major version and the low 16 the minor, so this asks for at least
  // 4.71.
  EXPECT_GE(init.FixedFileInfoComCtl32().dwProductVersionMS, (4u << 16) | 71u);
}

}  // namespace
