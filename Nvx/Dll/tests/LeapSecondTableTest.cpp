/*
 * Checks the table of leap seconds between GPS time and UTC, which joins built-in rows with rows
 * saved in the profile. Rows map a modified Julian date to a fraction of a day. The table is
 * static and loads on demand, so the fixture points the profile at a temporary file and unloads
 * the table around each test. Lookups and additions go through CNvxTimeHelper; an accepted new row
 * is saved as Base64 and read again after the next Unload.
 */
#include "Nvx/Dll/NvxLeapSecondTable.h"

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxTimeHelper.h"
#include "Nvx/Dll/tests/CommandOutput.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Turns seconds into the table's unit: 18 leap seconds are stored as 18 / 86400 of a day.
constexpr double kDay = 86400.0;

class NvxLeapSecondTableTest : public ::testing::Test {
 protected:
  // Rows loaded by an earlier test would outlive it in the static table. Unloading makes the next
  // lookup read from the profile path set just before.
  void SetUp() override {
    NvxSetProfilePath(scratch.file("Nvx220.INI"));
    CNvxLeapSecondTable::Unload();
  }
  void TearDown() override {
    CNvxLeapSecondTable::Unload();
    NvxSetProfilePath("");
  }
  std::string stored() const {
    return CNvxProfileEntries::ReadNvxProfileString(CNvxProfileEntries::LeapSecondsSection(),
                                                    CNvxProfileEntries::LeapSecondsEntry(), "<none>");
  }
  void store(const std::string& text) {
    ASSERT_TRUE(CNvxProfileEntries::WriteNvxProfileString(CNvxProfileEntries::LeapSecondsSection(),
                                                          CNvxProfileEntries::LeapSecondsEntry(), text));
  }
  static bool profileExists() {
    struct stat info {};
    return ::stat(NvxGetProfilePath(), &info) == 0;
  }
  testsupport::ScopedRegistry registry;
  testsupport::TempDir scratch;
  // Modified Julian date 61406, the last key in the row image below.
  const double newYear2027 = CNvxTimeHelper::MjdOfFields(2027, 1, 1, 0, 0, 0);
};

TEST_F(NvxLeapSecondTableTest, BuiltInRowsAreTzdataLessNineteenSecondsFrom1980) {
  const char* list = "/usr/share/zoneinfo/leap-seconds.list";
  std::ifstream in(list);
  ASSERT_TRUE(in) << "tzdata's " << list << " is needed";
  CNvxLeapSecondTable::Rows expected;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    long long ntpSeconds = 0;
    long taiMinusUtc = 0;
    fields >> ntpSeconds >> taiMinusUtc;
    // Modified Julian date 15020 is 1900-01-01. The row for 1980-01-01 lies 29219 days later,
    // giving 44239.
    const double mjd = 15020.0 + static_cast<double>(ntpSeconds / 86400);  // NTP era from 1900-01-01
    // GPS time runs 19 s behind TAI, so a TAI - UTC of 37 s becomes 18 leap seconds. Earlier rows
    // with less than 19 s are left out.
    if (taiMinusUtc >= 19) expected.emplace(mjd, (taiMinusUtc - 19) / kDay);
  }
  ASSERT_EQ(expected.begin()->first, 44239.0);  // 1980-01-01, TAI - UTC 19 s
  CNvxLeapSecondTable::Rows actual = CNvxLeapSecondTable::Loaded();
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(CNvxLeapSecondTable::LastBuiltInSeconds(), 18);
  EXPECT_FALSE(profileExists()) << "a fresh table writes nothing";
}

TEST_F(NvxLeapSecondTableTest, LookupAppliesFromMidnightOfEachRow) {
  struct Case {
    double mjd, seconds;
  };
  // Pairs on either side of a row show that it applies from its own midnight: 51178.999 still
  // gives 12 and 51179.0 gives 13. Before the first row the result is 0, and after the last
  // built-in one it stays 18.
  const Case cases[] = {{51178.999, 12}, {51179.0, 13}, {44000.0, 0}, {44239.0, 0}, {44786.0, 1},
                        {53735.9, 13},   {53736.0, 14}, {57753.99, 17}, {57754.0, 18}, {70000.0, 18}};
  for (const Case& c : cases) EXPECT_EQ(CNvxTimeHelper::GetLeapSeconds(c.mjd), c.seconds / kDay) << c.mjd;
}

TEST_F(NvxLeapSecondTableTest, NewLeapSecondsOnlyOnTheFirstOfJanuaryOrJulyInRange) {
  EXPECT_TRUE(CNvxTimeHelper::AddLeapSeconds(53736.0, 14));  // known
  EXPECT_TRUE(CNvxTimeHelper::AddLeapSeconds(12345.0, 18));  // known, whatever the day
  EXPECT_FALSE(profileExists());
  // 2 January is refused, as are 51 seconds on a permitted day and a date in 2031.
  EXPECT_FALSE(CNvxTimeHelper::AddLeapSeconds(newYear2027 + 1, 19));
  EXPECT_FALSE(CNvxTimeHelper::AddLeapSeconds(newYear2027, 51));
  EXPECT_FALSE(CNvxTimeHelper::AddLeapSeconds(CNvxTimeHelper::MjdOfFields(2031, 1, 1, 0, 0, 0), 19));
  // A refused value must leave no trace, not even an empty profile.
  EXPECT_FALSE(profileExists());

  // The time of day is dropped: the row starts at midnight, which the lookup at exactly
  // newYear2027 confirms.
  EXPECT_TRUE(CNvxTimeHelper::AddLeapSeconds(newYear2027 + 0.75, 19));
  EXPECT_EQ(CNvxTimeHelper::GetLeapSeconds(newYear2027), 19 / kDay);
  EXPECT_EQ(CNvxTimeHelper::GetLeapSeconds(newYear2027 - 0.1), 18 / kDay);
  // Returns TRUE although nothing changes, because the day already has a row.
  EXPECT_TRUE(CNvxTimeHelper::AddLeapSeconds(newYear2027, 20));  // the first value stays
  EXPECT_EQ(CNvxTimeHelper::GetLeapSeconds(newYear2027), 19 / kDay);

  CNvxLeapSecondTable::Unload();  // a new process reads the saved row
  EXPECT_EQ(CNvxTimeHelper::GetLeapSeconds(newYear2027 + 3), 19 / kDay);
}

TEST_F(NvxLeapSecondTableTest, StoredTextIsTheLittleEndianRowImage) {
  ASSERT_TRUE(CNvxTimeHelper::AddLeapSeconds(newYear2027, 19));
  std::ostringstream script;
  // Python packs the rows independently of the encoder: two little-endian doubles per row, so 20
  // rows make 320 bytes. The list holds the built-in rows too, since the whole table is saved and
  // not just the added row.
  script << "python3 -c \"import struct,base64\n"
            "rows=[(44239,0),(44786,1),(45151,2),(45516,3),(46247,4),(47161,5),(47892,6),(48257,7),"
            "(48804,8),(49169,9),(49534,10),(50083,11),(50630,12),(51179,13),(53736,14),(54832,15),"
            "(56109,16),(57204,17),(57754,18),(61406,19)]\n"
            "print(base64.b64encode(b''.join(struct.pack('<dd',float(k),s/86400.0) for k,s in rows)).decode())\"";
  std::string image = commandOutput(script.str());
  ASSERT_FALSE(image.empty());
  image.pop_back();  // the line end
  EXPECT_EQ(stored(), image);
}

TEST_F(NvxLeapSecondTableTest, StoredRowsNeverReplaceBuiltInOnesAndPartialRowsAreDropped) {
  CNvxLeapSecondTable::Rows rows{{51179.0, 20 / kDay}, {newYear2027, 19 / kDay}};
  CString text = CNvxLeapSecondTable::Encode(rows);
  // The table is still unloaded here, so the lookup that follows is the one that reads this text.
  // For 51179 it has to give the built-in 13 and not the stored 20.
  store(text);
  EXPECT_EQ(CNvxTimeHelper::GetLeapSeconds(51179.0), 13 / kDay);
  EXPECT_EQ(CNvxTimeHelper::GetLeapSeconds(newYear2027), 19 / kDay);

  // 24 bytes: one whole row of 2027-07-01 and half of another.
  CNvxLeapSecondTable::Unload();
  const double july2027 = CNvxTimeHelper::MjdOfFields(2027, 7, 1, 0, 0, 0);
  // 184 days after 1 July 2027 is 1 January 2028.
  CString whole = CNvxLeapSecondTable::Encode({{july2027, 19 / kDay}, {july2027 + 184, 20 / kDay}});
  CNvxLeapSecondTable::Rows decoded = CNvxLeapSecondTable::Decode(whole);
  ASSERT_EQ(decoded.size(), 2u);
  // Cut the Base64 of 32 bytes to the first 24 bytes (32 characters).
  store(whole.substr(0, 32));
  EXPECT_EQ(CNvxLeapSecondTable::Decode(whole.substr(0, 32)).size(), 1u);
  // Day 200 lies past the second row's day 184, so a half row taken as whole would show up here as
  // something other than 19.
  EXPECT_EQ(CNvxTimeHelper::GetLeapSeconds(july2027 + 200), 19 / kDay);

  // Damaged text: NaN and fractional keys never become rows.
  CNvxLeapSecondTable::Unload();
  store(CNvxLeapSecondTable::Encode({{0.5, 40 / kDay}}) + "!!");
  EXPECT_EQ(CNvxLeapSecondTable::Loaded().count(0.5), 0u);
  const double nan = std::nan("");
  EXPECT_TRUE(CNvxLeapSecondTable::Decode(CNvxLeapSecondTable::Encode({{nan, 1.0}})).empty());
  EXPECT_TRUE(CNvxLeapSecondTable::Decode(CNvxLeapSecondTable::Encode({{61406.0, nan}})).empty());
}

TEST_F(NvxLeapSecondTableTest, NavigationMessageWeeksPickTheNearestWeekWithThoseLowBits) {
  // 2027-01-01 is day 5 after the Sunday of GPS week 2451 (low byte 147).
  const int week = 2451;
  // 44244 is the Sunday on which GPS week 0 began. 2451 * 7 + 44244 = 61401, and 61406 - 61401 =
  // 5.
  const unsigned char dayNumber = static_cast<unsigned char>(newYear2027 - (week * 7 + 44244));
  ASSERT_EQ(dayNumber, 5);
  struct Case {
    unsigned short currentWeek;
  };
  // The message carries only the low 8 bits of the week, so 147 also fits 2195 and 2707. These
  // current weeks lie at most 120 weeks from 2451, less than half of 256, so 2451 is the nearest
  // match for each.
  const Case cases[] = {{2451}, {2551}, {2331}, {2570}, {2332}};
  for (const Case& c : cases) {
    CNvxLeapSecondTable::Unload();
    ASSERT_EQ(CNvxTimeHelper::GetLeapSeconds(newYear2027), 18 / kDay);
    EXPECT_TRUE(CNvxTimeHelper::AddLeapSeconds(c.currentWeek, 147, dayNumber, 19)) << c.currentWeek;
    EXPECT_EQ(CNvxTimeHelper::GetLeapSeconds(newYear2027), 19 / kDay) << c.currentWeek;
    // Replaces the row saved in this pass, so that the next one starts from 18 again.
    store("");
  }
  CNvxLeapSecondTable::Unload();
  // 256 weeks away: not the first of a month, refused.
  EXPECT_FALSE(CNvxTimeHelper::AddLeapSeconds(2451 - 200, 147, dayNumber, 19));
  // 18 is already in the table, so the odd week and day do not matter.
  EXPECT_TRUE(CNvxTimeHelper::AddLeapSeconds(1, 2, 3, 18));
}

}  // namespace
