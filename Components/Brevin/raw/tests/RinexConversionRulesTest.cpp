/*
 * Checks the conversion rules that need no files: scan bits, name kinds, antenna heights, file
 * name parts and epoch flags. Each test walks a table of inputs and expected results, so a new
 * rule or edge case is one more row. Only the epoch flags depend on earlier calls, so each of
 * their rows gets its own tracker.
 */
#include "Components/Brevin/raw/RinexConversionRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// C1 and P1 share one bit, so asking for both gives the same 0x040 as C1 alone. Types without a
// scan bit add nothing.
TEST(RinexConversionRules, ScanBitsOfTheRequestedTypes) {
  const std::pair<std::set<ObservationType>, std::uint32_t> cases[] = {
      {{}, 0},
      {{ObsC1}, 0x040},
      {{ObsC1, ObsP1}, 0x040},
      {{ObsL1, ObsD1}, 0x0A0},
      {{ObsP2, ObsL2, ObsD2}, 0x700},
      {{ObsT1, ObsS1, ObsT2, ObsS2, ObsIE, ObsUncoded}, 0},
  };
  for (const auto& [types, bits] : cases) EXPECT_EQ(ScanObservationBits(types), bits) << bits;
}

// The clock boundary decides, not only the duration: 10:20 to 10:40 is shorter than half an hour
// but crosses 10:30, so it is kind 2, and two hours across noon are already kind 3. In the last
// row the end time is smaller than the start, and only the week shows the order.
TEST(RinexConversionRules, AutomaticNameKinds) {
  constexpr std::uint32_t h = 3600000, m = 60000, day = 86400000;
  const struct {
    const char* what;
    std::uint32_t firstMs, lastMs, lastWeek;
    int kind;
  } cases[] = {
      {"10:05 to 10:25", 10 * h + 5 * m, 10 * h + 25 * m, 2138, 1},
      {"10:05 to 10:35, 30 minutes", 10 * h + 5 * m, 10 * h + 35 * m, 2138, 2},
      {"10:20 to 10:40, across the half hour", 10 * h + 20 * m, 10 * h + 40 * m, 2138, 2},
      {"10:00 to 11:30", 10 * h, 11 * h + 30 * m, 2138, 2},
      {"11:00 to 13:00, across noon", 11 * h, 13 * h, 2138, 3},
      {"a whole day", 0, day - 1000, 2138, 3},
      {"across the week", 6 * day + 23 * h + 50 * m, 5 * m, 2139, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(AutomaticNameKind(2138, c.firstMs, c.lastWeek, c.lastMs), c.kind) << c.what;
}

TEST(RinexConversionRules, AntennaHeights) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    std::uint8_t kind;
    double reading, horizontal, vertical;
    bool set;
    double height;
  } cases[] = {
      {"vertical", 0, 1.5, nan, 0.1, true, 1.6},
      {"vertical without offset", 0, 1.5, 0.2, nan, false, 0},
      {"slant", 1, 1.5, 0.2, 0.1, true, std::sqrt(2.25 - 0.04) + 0.1},
      {"slant shorter than the offset", 1, 0.1, 0.2, 0.1, true, 0.1},
      {"negative slant", 1, -1.5, 0.2, 0.1, true, -std::sqrt(2.25 - 0.04) + 0.1},
      {"slant of nothing", 2, 0.0, 0.0, 0.3, true, 0.0},
      {"slant without reading", 1, nan, 0.2, 0.1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQrdTrack::AntennaData antenna;
    antenna.heightKind = c.kind;
    antenna.heightReading = c.reading;
    antenna.horizontalOffset = c.horizontal;
    antenna.verticalOffset = c.vertical;
    // A value no row expects, to show that the height stays untouched when the function returns
    // false.
    double height = -99;
    EXPECT_EQ(ReducedAntennaHeight(antenna, height), c.set);
    EXPECT_DOUBLE_EQ(height, c.set ? c.height : -99);
  }
}

// Two dots in a row become one underscore, so "..." gives "_.", while a single dot stays. 0x5C and
// 0x7C are kept when they are the second byte of a two-byte character and replaced when they stand
// alone. In the last row the bytes pair up as E6 B5 and 8B 5C, so that backslash stays too.
TEST(RinexConversionRules, SafeFileNameParts) {
  const std::pair<const char*, const char*> cases[] = {
      {"SITE", "SITE"},       {"../x", "__x"},   {"a/b\\c", "a_b_c"}, {"a\tb\x7F", "a_b_"},
      {"a:b*c?\"<>|", "a_b_c_____"}, {"站点.1", "站点.1"}, {"...", "_."}, {"", ""},
      {"\xB2\xE2\x81\x5C", "\xB2\xE2\x81\x5C"}, {"\xB2\xE2\x81\x5C\\x", "\xB2\xE2\x81\x5C_x"},
      {"\x81\x7C|", "\x81\x7C_"},   {"\xE6\xB5\x8B\x5Cx", "\xE6\xB5\x8B\x5Cx"},
  };
  for (const auto& [text, safe] : cases) EXPECT_EQ(SafeFileNamePart(text), safe) << text;
}

// An event marks a change from the epoch before, and data that is static from the start needs
// none. With the switch set, the first epoch is reported as kinematic, but its own static value is
// remembered: for 1, 1, 0 the second epoch is no change and the third is kinematic again.
TEST(RinexConversionRules, EpochFlagsOfStaticAndKinematicData) {
  using E = CStaticStateTracker::Event;
  const struct {
    const char* what;
    int kinematicSwitch;
    std::vector<std::int32_t> statics;
    std::vector<E> events;
  } cases[] = {
      {"static from the start", 0, {1, 1, 0, 0, 1}, {E::None, E::None, E::Kinematic, E::None, E::Static}},
      {"moving from the start", 0, {0, 0, 1}, {E::Kinematic, E::None, E::Static}},
      {"switch forces the first epoch only", 1, {1, 1, 0}, {E::Kinematic, E::None, E::Kinematic}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CStaticStateTracker tracker;
    // A copy, because Next takes the switch by reference and clears it.
    int kinematic = c.kinematicSwitch;
    std::vector<E> events;
    for (std::int32_t s : c.statics) events.push_back(tracker.Next(s, kinematic));
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(kinematic, 0) << "the state stores the switch as 0";
    EXPECT_EQ(tracker.lastStatic, c.statics.back());
  }
}

}  // namespace
