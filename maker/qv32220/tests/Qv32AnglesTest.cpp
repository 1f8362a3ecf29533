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
