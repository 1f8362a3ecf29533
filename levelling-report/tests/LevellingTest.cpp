/*
 * Checks computeLevelling, which turns a route's raw rows into display texts for each station plus
 * the route's length and height. A station takes four rows, and the order passed along decides the
 * sequence of sights and the number of digits. The tests hand in small made-up routes, look at the
 * outcome first and then compare single texts through the Column indices. The last test calls
 * presentation, the digit formatter, directly.
 */
#include "levelling-report/core/Levelling.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

// The field book's station: P1 back, P2 fore, P2 fore, P1 back.
const std::vector<std::string> kStation = {
    "P1 B 1.23456 30.00 0 0", "P2 F 1.11111 30.10 0 0", "P2 F 1.11121 30.10 0 0", "P1 B 1.23460 30.00 0 0"};

// Positions in StationTexts, in the sequence of the fifteen texts listed by the first test. The
// other tests pick their texts through these names, so a name moved here would make them read
// another column.
enum Column { kNo, kBackDist, kForeDist, kDistDiff, kDistSum, kBackI, kForeI, kBackII, kForeII, kBackDiff, kForeDiff,
              kDiffDiff, kHeightI, kHeightII, kMean };

TEST(Levelling, SecondOrderStationGivesEveryColumnAndTheRouteTotals) {
  const Levelling result = computeLevelling(kStation, kSecondOrder);
  ASSERT_EQ(result.outcome, Levelling::Outcome::Computed);
  ASSERT_EQ(result.stations.size(), 1u);
  // Distances are in tenths of a metre: 30.00 m gives 300. Readings are in hundredths of a
  // millimetre: back 123456 - 123460 = -4, fore 111111 - 111121 = -10, and -4 - (-10) = +6. The
  // heights are 123456 - 111111 = 12345 and 123460 - 111121 = 12339, with the mean 12342.
  const StationTexts expected = {"1",       "300",     "301",     "-0.1", "-0.1", "1234 56", "1111 11", "1234 60",
                                 "1111 21", "-4",      "-10",     "+6",   "123 45", "123 39", "0123 42"};
  EXPECT_EQ(result.stations[0], expected);
  // 300 + 301 = 601 tenths of a metre are 0.0601 km: the route's length counts back and fore
  // distances together.
  EXPECT_DOUBLE_EQ(result.routeKm, 0.0601);
  EXPECT_DOUBLE_EQ(result.routeHeightMetres, 0.12342);
}

TEST(Levelling, ThirdOrderDividesTheReadingsByTen) {
  const Levelling result = computeLevelling(kStation, kThirdOrder);
  ASSERT_EQ(result.outcome, Levelling::Outcome::Computed);
  const StationTexts& s = result.stations.at(0);
  // The last digit is dropped, not rounded: 123456 becomes 12345, where rounding would give 12346.
  EXPECT_EQ(s[kBackI], "12 345");
  EXPECT_EQ(s[kForeI], "11 111");
  EXPECT_EQ(s[kBackII], "12 346");
  EXPECT_EQ(s[kForeII], "11 112");
  EXPECT_EQ(s[kHeightI], "1 234");
  EXPECT_EQ(s[kMean], "0 1234");  // five digits, the blank four before the end
  EXPECT_EQ(s[kBackDist], "300");
}

TEST(Levelling, FourthOrderTakesTheBackSightsFirst) {
  // Both back sights come before both fore sights here, so the second back reading is row 2, while
  // in kStation it is row 4.
  const std::vector<std::string> rows = {"B1 B 1.20000 40.00", "B1 B 1.20010 40.00", "T5 F 1.10000 40.00",
                                         "T5 F 1.10010 40.00"};
  const Levelling result = computeLevelling(rows, kFourthOrder);
  ASSERT_EQ(result.outcome, Levelling::Outcome::Computed);
  const StationTexts& s = result.stations.at(0);
  EXPECT_EQ(s[kBackI], "12 000");
  EXPECT_EQ(s[kBackII], "12 001");
  EXPECT_EQ(s[kForeI], "11 000");
  EXPECT_EQ(s[kForeII], "11 001");
  // Both pairs differ by the same amount, 12000 - 12001 = -1 and 11000 - 11001 = -1, which leaves
  // 0.
  EXPECT_EQ(s[kDiffDiff], "+0");
}

TEST(Levelling, RowsThatAreNoWholeStationsAreRefused) {
  std::vector<std::string> seven = kStation;
  // One whole station and three rows of a second: the leftover rows make the whole route fail
  // instead of being dropped.
  seven.insert(seven.end(), kStation.begin(), kStation.end() - 1);
  EXPECT_EQ(computeLevelling(seven, kSecondOrder).outcome, Levelling::Outcome::BadStations);
  // The second order's pattern: points 1 and 4, 2 and 3 agree.
  EXPECT_EQ(computeLevelling({"P1 B 1 1", "P2 F 1 1", "P3 F 1 1", "P1 B 1 1"}, kSecondOrder).outcome,
            Levelling::Outcome::BadStations);
  // A row without reading and distance, and a reading no 32-bit integer holds.
  EXPECT_EQ(computeLevelling({"P1 B", "P2 F 1 1", "P2 F 1 1", "P1 B 1 1"}, kSecondOrder).outcome,
            Levelling::Outcome::BadStations);
  EXPECT_EQ(computeLevelling({"P1 B 1e300 1", "P2 F 1 1", "P2 F 1 1", "P1 B 1 1"}, kSecondOrder).outcome,
            Levelling::Outcome::BadStations);
  // Without an order nothing is computed.
  EXPECT_EQ(computeLevelling(kStation, kNoOrder).outcome, Levelling::Outcome::NoOrder);
}

TEST(Levelling, TitleRowsAreNoPointRows) {
  // Counted as a point row, the title would make five rows, which is no multiple of four, and the
  // outcome would be BadStations.
  std::vector<std::string> rows = {"PtID Mark Reading Dist H1 H2"};
  rows.insert(rows.end(), kStation.begin(), kStation.end());
  const Levelling result = computeLevelling(rows, kSecondOrder);
  ASSERT_EQ(result.outcome, Levelling::Outcome::Computed);
  EXPECT_EQ(result.stations.size(), 1u);
}

TEST(Levelling, ZeroDifferencesShowAPlus) {
  const std::vector<std::string> rows = {"P1 B 1.00000 10.00", "P2 F 1.00000 10.00", "P2 F 1.00000 10.00",
                                         "P1 B 1.00000 10.00"};
  const Levelling result = computeLevelling(rows, kSecondOrder);
  const StationTexts& s = result.stations.at(0);
  EXPECT_EQ(s[kBackDiff], "+0");
  EXPECT_EQ(s[kForeDiff], "+0");
  EXPECT_EQ(s[kDiffDiff], "+0");
}

TEST(Levelling, TheAccumulatedDistanceDifferenceAddsTheShownValues) {
  // Back sights 80 mm longer than fore sights: 0.04 m, shown as 0.0 at every station.
  std::vector<std::string> rows;
  for (int i = 0; i < 3; ++i)
    rows.insert(rows.end(), {"P1 B 1.0 30.04", "P2 F 1.0 30.00", "P2 F 1.0 30.00", "P1 B 1.0 30.04"});
  // Adding the unrounded differences would reach 0.12 m at the third station and show 0.1 there.
  const Levelling result = computeLevelling(rows, kSecondOrder);
  ASSERT_EQ(result.stations.size(), 3u);
  for (const auto& s : result.stations) {
    EXPECT_EQ(s[kDistDiff], "0.0");
    EXPECT_EQ(s[kDistSum], "0.0");
  }
}

TEST(Levelling, AnOddSumOfHeightDifferencesRoundsAwayFromZero) {
  struct Case {
    std::vector<std::string> rows;
    const char* mean;
    double height;
  };
  const Case cases[] = {
      // (12345 + 12340) / 2 = 12342.5
      {{"P1 B 1.23456 30", "P2 F 1.11111 30", "P2 F 1.11116 30", "P1 B 1.23456 30"}, "0123 43", 0.12343},
      // (-12345 - 12340) / 2 = -12342.5
      {{"P1 B 1.11111 30", "P2 F 1.23456 30", "P2 F 1.23451 30", "P1 B 1.11111 30"}, "-0123 43", -0.12343},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mean);
    const Levelling result = computeLevelling(c.rows, kSecondOrder);
    ASSERT_EQ(result.stations.size(), 1u);
    EXPECT_EQ(result.stations[0][kMean], c.mean);
    // The route's height adds up the rounded mean, 12343, and not the exact 12342.5.
    EXPECT_DOUBLE_EQ(result.routeHeightMetres, c.height);
  }
}

TEST(Levelling, PresentationKeepsTheDigitsOfNegativeValues) {
  EXPECT_EQ(presentation(12345, 5, 2), "123 45");
  // The sign stands outside the digit count: 5 is first padded to 00005, then split before its
  // last two digits, and the minus goes in front.
  EXPECT_EQ(presentation(-5, 5, 2), "-000 05");
  EXPECT_EQ(presentation(-12345, 5, 2), "-123 45");
  EXPECT_EQ(presentation(7, 4, 3), "0 007");
}

}  // namespace
}  // namespace quenta
