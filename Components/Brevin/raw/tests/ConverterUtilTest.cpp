/*
 * Checks how a start time and a raw generation are derived from file names, and how the start is
 * read from a file's first epoch. The name tests run tables of accepted and refused names against
 * one parser each and compare the calendar fields. The content test generates a file of either
 * generation and takes the expected epoch from the generator's manifest. A final check pins the
 * carrier wavelengths.
 */
#include "Components/Brevin/raw/ConverterUtil.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A missing expectation means that the parser must return 0 for the name.
struct NameCase {
  const char* name;
  std::optional<std::array<int, 5>> expected;  // year, month, day, hour, minute
};

// Names resolve to whole minutes, so the seconds must come back as exactly zero.
void expectTime(const CGPSTime& t, const std::array<int, 5>& e) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0;
  t.GetAsDate(year, month, day, hour, minute, seconds);
  EXPECT_EQ((std::array<int, 5>{year, month, day, hour, minute}), e);
  EXPECT_EQ(seconds, 0.0);
}

// The name holds four bytes of site, a three-digit day of year and an hour letter from a to x; the
// extension holds the generation letter and two digits of minutes. So "abcd123x.m59" is day 123 at
// 23:59. The name has no year, and the accepted ones resolve to 2000.
TEST(ConverterUtil, ApproximateStartTimeFromRawNames) {
  // In the code page 936 entry the site is 0x81 0x5C a b. Cutting the path at 0x5C, the backslash,
  // would leave too few characters before the day.
  const NameCase cases[] = {
      {"abcd123a.m15", std::array<int, 5>{2000, 5, 2, 0, 15}},  // day 123 of 2000
      {"/data/站点/abcd123a.o15", std::array<int, 5>{2000, 5, 2, 0, 15}},
      // A site named in code page 936 holding 乗 (0x81 0x5C): its second byte is no separator.
      {"/data/\x81\x5C" "ab123a.o15", std::array<int, 5>{2000, 5, 2, 0, 15}},
      {"ABCD123A.M15", std::array<int, 5>{2000, 5, 2, 0, 15}},
      {"abcd123x.m59", std::array<int, 5>{2000, 5, 2, 23, 59}},
      {"abcd1230.m15", std::nullopt},  // hour character 0
      {"abcd123a.mxy", std::nullopt},  // minutes do not convert
      {"abcd000a.m15", std::nullopt},
      {"abcd367a.m15", std::nullopt},
      {"abcd123a.m60", std::nullopt},
      {"abcd123a.x15", std::nullopt},
      {"abcd123a.m1", std::nullopt},
      {"", std::nullopt},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGPSTime time(2100, 1, 1.0);
    // Kept for the refused names, whose call must leave the caller's time as it was.
    const CGPSTime before = time;
    EXPECT_EQ(CConverterUtil::GetApproximateQrdStartTime(c.name, time), c.expected ? 1 : 0);
    if (c.expected)
      expectTime(time, *c.expected);
    else
      EXPECT_TRUE(time == before);
  }
}

// Here the extension carries a two-digit year: 05 becomes 2005 and 85 becomes 1985. Day 123 is 3
// May in these non-leap years. The hour letter b means 01:00, the digit 0 marks a daily file
// starting at 00:00, and two digits after the letter are minutes, so "b30" is 01:30.
TEST(ConverterUtil, StartTimeFromRinexNames) {
  const NameCase cases[] = {
      {"site123b.05o", std::array<int, 5>{2005, 5, 3, 1, 0}},
      {"C:\\\xB1\xED\\\x81\x5Cte123b.05o", std::array<int, 5>{2005, 5, 3, 1, 0}},
      {"site123b.85o", std::array<int, 5>{1985, 5, 3, 1, 0}},
      {"site123B.05N", std::array<int, 5>{2005, 5, 3, 1, 0}},
      {"site1230.05o", std::array<int, 5>{2005, 5, 3, 0, 0}},  // daily files
      {"site123b30.05n", std::array<int, 5>{2005, 5, 3, 1, 30}},
      {"site123b.05d", std::nullopt},
      {"site000b.05o", std::nullopt},
      {"site367b.05o", std::nullopt},
      {"site123b60.05n", std::nullopt},
      {"site123b.5o", std::nullopt},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGPSTime time(2100, 1, 1.0);
    EXPECT_EQ(CConverterUtil::RinexFileName2StartTime(c.name, time), c.expected ? 1 : 0);
    if (c.expected) expectTime(time, *c.expected);
  }
}

// The extension must be three characters long and begin with m or o in either case. The other two
// are not checked, so "mxy" counts as newer while "O" and "obs1" stay unknown.
TEST(ConverterUtil, GenerationByExtension) {
  const std::pair<const char*, QrdType> cases[] = {
      {"abcd123a.mxy", QrdTypeNewer}, {"a.M21", QrdTypeNewer}, {"a.o21", QrdTypeOlder}, {"a.O", QrdTypeUnknown},
      {"a.obs1", QrdTypeUnknown},     {"a.x21", QrdTypeUnknown}, {"noext", QrdTypeUnknown}};
  for (const auto& [name, type] : cases) EXPECT_EQ(CConverterUtil::GetQrdTypeByFileName(name), type) << name;
}

// Each generation has its own reader for the first epoch, so both the call and the file's
// extension are chosen by the loop variable.
TEST(ConverterUtil, StartTimeFromTheFirstEpoch) {
  testsupport::TempDir dir;
  for (qrdgen::Generation generation : {qrdgen::Generation::Older, qrdgen::Generation::Newer}) {
    const bool older = generation == qrdgen::Generation::Older;
    const qrdgen::Output out = rawtest::generated(rawtest::options(generation, 30));
    const std::string path = rawtest::save(dir, older ? "a.o21" : "a.m21", out.bytes);
    CGPSTime time;
    ASSERT_EQ(older ? CConverterUtil::QrdFileName2StartTime(path, time) : CConverterUtil::Qrd4FileName2StartTime(path, time),
              1);
    // The manifest's first epoch: "first <week> <ms>".
    unsigned week = 0, ms = 0;
    // The manifest has other lines too; the loop stops at the one where both numbers convert.
    for (const std::string& line : out.manifest)
      if (std::sscanf(line.c_str(), "first %u %u", &week, &ms) == 2) break;
    EXPECT_EQ(time.GetGPSWeek(), static_cast<int>(week));
    // The manifest counts milliseconds of the week, the time object seconds.
    EXPECT_DOUBLE_EQ(time.GetGPSSecond(), ms / 1000.0);

    // Without any observation the time stays as it was.
    const rawtest::Bytes head = older ? rawtest::olderFile({rawtest::olderHeader(rawtest::olderEntries()),
                                                           rawtest::olderDateTime(2138, 5, 0.1, 0.1, 1.0)})
                                      : rawtest::newerPrelude();
    CGPSTime untouched(2100, 1, 1.0);
    const CGPSTime before = untouched;
    const std::string empty = rawtest::save(dir, older ? "e.o21" : "e.m21", head);
    EXPECT_EQ(older ? CConverterUtil::QrdFileName2StartTime(empty, untouched)
                    : CConverterUtil::Qrd4FileName2StartTime(empty, untouched),
              0);
    EXPECT_TRUE(untouched == before);
    EXPECT_EQ(CConverterUtil::QrdFileName2StartTime(dir.file("missing.o21"), untouched), 0);
  }
}

// Speed of light divided by the carrier frequency: 299792458 / 1575420000 for L1 and 299792458 /
// 1227600000 for L2. A change here would shift any value scaled by these constants.
TEST(ConverterUtil, Wavelengths) {
  EXPECT_DOUBLE_EQ(kL1WaveLength, 0.19029367279836487);
  EXPECT_DOUBLE_EQ(kL2WaveLength, 0.24421021342456825);
}

}  // namespace
