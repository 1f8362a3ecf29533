/*
 * Checks the conversion between calendar fields and Modified Julian Dates in both directions, and
 * the limits reported for each range type. Every table row goes through MjdOfFields and back
 * through Mjd2Ymd, so one row pins both functions. Day 0 is 1858-11-17 and the day's fraction
 * carries the time, so noon on 2000-01-01 is 51544.5.
 */
#include "Nvx/Dll/NvxTimeHelper.h"

#include <gtest/gtest.h>

namespace {

TEST(NvxTimeHelperTest, MjdOfFieldsAndBack) {
  struct Case {
    long y, mo, d, h, mi, s;
    double mjd;
  };
  const Case cases[] = {
      {2000, 1, 1, 12, 0, 0, 51544.5},  {1980, 1, 6, 0, 0, 0, 44244.0},  {1980, 1, 13, 0, 0, 0, 44251.0},
      {1858, 11, 17, 0, 0, 0, 0.0},     {1999, 1, 1, 0, 0, 0, 51179.0},  {2006, 1, 1, 0, 0, 0, 53736.0},
      {2017, 1, 1, 0, 0, 0, 57754.0},   {2000, 2, 29, 6, 0, 0, 51603.25}, {1970, 1, 2, 0, 0, 0, 40588.0},
      {2030, 1, 18, 0, 0, 0, 62519.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(CNvxTimeHelper::MjdOfFields(c.y, c.mo, c.d, c.h, c.mi, c.s), c.mjd) << c.y << "-" << c.mo;
    long y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    double fraction = -1.0;
    CNvxTimeHelper::Mjd2Ymd(c.mjd, y, mo, d, h, mi, s, fraction);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(mo, c.mo);
    EXPECT_EQ(d, c.d);
    // Compared as seconds of the day: the row with 51603.25 must give 0.25 * 86400 = 21600, which
    // is 06:00:00.
    EXPECT_EQ(h * 3600 + mi * 60 + s, c.h * 3600 + c.mi * 60 + c.s) << c.mjd;
    EXPECT_NEAR(fraction, 0.0, 1e-6);
  }
}

TEST(NvxTimeHelperTest, TimeOfDayIsSplitByTruncationWithoutLosingASecond) {
  long y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  double fraction = 0.0;
  // 12:30:45 as days: the product lands a hair below the whole second.
  CNvxTimeHelper::Mjd2Ymd(51544.0 + (12 * 3600 + 30 * 60 + 45) / 86400.0, y, mo, d, h, mi, s, fraction);
  EXPECT_EQ(h * 10000 + mi * 100 + s, 123045);
  // 0.999999 of a day is 86399.9136 s, so the fields stay at 23:59:59 and 0.9136 s goes to the
  // fraction.
  CNvxTimeHelper::Mjd2Ymd(51544.999999, y, mo, d, h, mi, s, fraction);
  EXPECT_EQ(h * 10000 + mi * 100 + s, 235959);
  EXPECT_GT(fraction, 0.9);
}

TEST(NvxTimeHelperTest, RangesAsMjds) {
  double min = 0.0, max = 0.0;
  CNvxTimeHelper::GetPhysicalRange(CNvxTimeHelper::eCTime, min, max);
  EXPECT_DOUBLE_EQ(min, 40588.0);
  EXPECT_DOUBLE_EQ(max, 62519.0 + 86399.0 / 86400.0);
  // A range type cast from 9 must fall back to the eCTime minimum, 40588, which is 1970-01-02.
  CNvxTimeHelper::GetPhysicalRange(static_cast<CNvxTimeHelper::eRangeType>(9), min, max);
  EXPECT_DOUBLE_EQ(min, 40588.0);
  CNvxTimeHelper::GetPhysicalRange(CNvxTimeHelper::eDateTimeCtrl, min, max);
  EXPECT_DOUBLE_EQ(min, CNvxTimeHelper::MjdOfFields(1601, 1, 1, 0, 0, 0));
  EXPECT_DOUBLE_EQ(max, CNvxTimeHelper::MjdOfFields(9999, 12, 31, 0, 0, 0));
}

}  // namespace
