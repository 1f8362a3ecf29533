#include "maker/qv32220/Qv32Angles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

using Splitter = void (*)(double, int&, int&, int&, double&, int);

struct SplitCase {
  Splitter split;
  double limit;  // a whole minute (or c) in seconds (or cc)
  double packed;
  int decimals;
  int sign;
  int units;
  int minutes;
  double seconds;
};

TEST(Qv32Angles, PackedValuesSplitWithCarries) {
  const Splitter dms = &Qv32DMS2DMS;
  const Splitter gon = &Qv32GCCC2GCCC;
  const SplitCase cases[] = {
      {dms, 60, 123.4530, 5, 1, 123, 45, 30.0},
      {dms, 60, 123.4559999996, 5, 1, 123, 46, 0.0},  // 59.999996" at 5 decimals is the next minute
      {dms, 60, 123.4559999996, 6, 1, 123, 45, 59.999996},
      {dms, 60, 0.5959999996, 5, 1, 1, 0, 0.0},       // carries up to the next degree
      {dms, 60, 359.5959999996, 5, 1, 360, 0, 0.0},
      {dms, 60, -12.3015, 2, -1, 12, 30, 15.0},
      {dms, 60, -0.0030, 0, -1, 0, 0, 30.0},
      {dms, 60, 10.2049, 0, 1, 10, 20, 49.0},
      {dms, 60, 10.204951, 0, 1, 10, 20, 50.0},       // 49.51" rounds up at 0 decimals
      {dms, 60, 10.2060, 3, 1, 10, 21, 0.0},          // 60" written out carries
      {dms, 60, 45.0, 5, 1, 45, 0, 0.0},
      {dms, 60, 0.0, 5, 1, 0, 0, 0.0},
      {gon, 100, 123.4530, 5, 1, 123, 45, 30.0},
      {gon, 100, 99.9999999996, 5, 1, 100, 0, 0.0},
      {gon, 100, -0.0150, 1, -1, 0, 1, 50.0},
      {gon, 100, 12.3456789, 2, 1, 12, 34, 56.79},
  };
  for (const SplitCase& c : cases) {
    int sign = 0, units = 0, minutes = 0;
    double seconds = -1;
    c.split(c.packed, sign, units, minutes, seconds, c.decimals);
    EXPECT_EQ(c.sign, sign) << c.packed;
    EXPECT_EQ(c.units, units) << c.packed;
    EXPECT_EQ(c.minutes, minutes) << c.packed;
    EXPECT_NEAR(c.seconds, seconds, 1e-9) << c.packed;
    EXPECT_LT(seconds, c.limit) << c.packed;
  }
}

TEST(Qv32Angles, ConversionsToAndFromRadians) {
  EXPECT_NEAR(kPi, Qv32DMS2Rad(180.0), 1e-15);
  EXPECT_NEAR(-(30.0 + 15.0 / 60 + 30.0 / 3600) * kPi / 180, Qv32DMS2Rad(-30.1530), 1e-15);
  EXPECT_NEAR(kPi, Qv32GCCC2Rad(200.0), 1e-15);
  EXPECT_NEAR(123.4530 * kPi / 200, Qv32GCCC2Rad(123.4530), 1e-15);
  EXPECT_NEAR(123.4530, Qv32Rad2DMS(Qv32DMS2Rad(123.4530), 5), 1e-12);
  EXPECT_NEAR(-45.0, Qv32Rad2DMS(-kPi / 4, 0), 1e-12);
  // 59.9999999" printed with 2 decimals is a whole minute more.
  EXPECT_NEAR(10.21, Qv32Rad2DMS((10 + 20.0 / 60 + 59.9999999 / 3600) * kPi / 180, 2), 1e-12);
  EXPECT_NEAR(50.0, Qv32Rad2GCCC(kPi / 4, 3), 1e-12);
  EXPECT_NEAR(-123.4530, Qv32Rad2GCCC(-123.4530 * kPi / 200, 5), 1e-12);
  EXPECT_NEAR(12.5, Qv32DMS2Deg(1, 12, 30, 0.0), 1e-15);
  EXPECT_NEAR(-12.5, Qv32DMS2Deg(-1, 12, 30, 0.0), 1e-15);
  EXPECT_NEAR(-12.3015, Qv32DMS2DMS(-1, 12, 30, 15.0), 1e-15);
  EXPECT_NEAR(12.3015, Qv32GCCC2GCCC(1, 12, 30, 15.0), 1e-15);
}

// Joining: callers pass the sign in the first argument only and parts that are not
// negative; seconds and minutes of 60 (or 100) and more count in full.
TEST(Qv32Angles, JoinedPartsCarryAndTakeTheirSignFromTheFirstArgument) {
  using Joiner = double (*)(int, int, int, double);
  const Joiner dms = &Qv32DMS2DMS;
  const Joiner gon = &Qv32GCCC2GCCC;
  const Joiner deg = &Qv32DMS2Deg;
  const struct {
    Joiner join;
    int sign, units, minutes;
    double seconds;
    double joined;
  } cases[] = {
      {dms, 1, 10, 0, 75.0, 10.0115},         // 75" is 1' 15"
      {dms, 1, 10, 59, 60.0, 11.0},           // a whole minute more reaches the next degree
      {dms, -1, 10, 59, 60.5, -11.00005},
      {dms, 1, 10, 75, 0.0, 11.15},           // 75' is 1 deg 15'
      {dms, 1, 0, 0, 3600.0, 1.0},
      {dms, 1, 10, 20, 59.999, 10.2059999},   // just below a minute stays
      {dms, -1, 0, 30, 15.0, -0.3015},        // a zero-degree angle keeps its sign
      {dms, -1, 0, 0, 0.5, -0.00005},
      {dms, 1, 0, 30, 15.0, 0.3015},
      {gon, 1, 10, 0, 150.0, 10.015},         // 150 cc is 1 c 50 cc
      {gon, 1, 10, 100, 0.0, 11.0},
      {gon, -1, 0, 1, 50.0, -0.015},
      {deg, 1, 10, 0, 90.0, 10.025},
      {deg, 1, 10, 90, 0.0, 11.5},
      {deg, -1, 0, 30, 0.0, -0.5},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(c.joined, c.join(c.sign, c.units, c.minutes, c.seconds), 1e-12)
        << c.sign << " " << c.units << " " << c.minutes << " " << c.seconds;
}

TEST(Qv32Angles, SplitAndJoinMeetNearAMinuteBoundary) {
  const struct {
    double packed;
    int decimals;
    int minutes;
    double seconds;
    double joined;
  } cases[] = {
      {10.2059999999999, -1, 21, 0.0, 10.21},   // 8 decimals of the seconds round up to a minute
      {10.20599999, -1, 20, 59.9999, 10.20599999},
      {10.2059995, 2, 21, 0.0, 10.21},
      {10.2059994, 3, 20, 59.994, 10.2059994},
  };
  for (const auto& c : cases) {
    int sign = 0, units = 0, minutes = 0;
    double seconds = -1;
    Qv32DMS2DMS(c.packed, sign, units, minutes, seconds, c.decimals);
    EXPECT_EQ(10, units) << c.packed;
    EXPECT_EQ(c.minutes, minutes) << c.packed;
    EXPECT_NEAR(c.seconds, seconds, 1e-9) << c.packed;
    EXPECT_NEAR(c.joined, Qv32DMS2DMS(sign, units, minutes, seconds), 1e-12) << c.packed;
  }
}

TEST(Qv32Angles, ValuesThatAreNoAnglesGiveZero) {
  for (double value : {double(NAN), double(INFINITY), -double(INFINITY), 1e300}) {
    int sign = 0, units = 7, minutes = 7;
    double seconds = 7;
    Qv32DMS2DMS(value, sign, units, minutes, seconds, 5);
    EXPECT_EQ(0, units);
    EXPECT_EQ(0, minutes);
    EXPECT_EQ(0.0, seconds);
  }
}

}  // namespace
