/*
 * Checks time spans held as whole seconds plus a separate fraction of a second, and the helper
 * that converts, adds, rounds, formats and limits them. Spans are built from days, fields or GPS
 * weeks, and the result is read back through seconds() and GetFracSecond(). The helper works on
 * CTimeSpan, COleDateTimeSpan and CNvxTimeSpan, and the range type decides which sums are
 * accepted. A refused change returns false or does nothing, and the span keeps its old value.
 */
#include "Nvx/Dll/NvxTimeSpan.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

namespace {

using Helper = CNvxTimeSpanHelper;

int64_t seconds(const CNvxTimeSpan& span) { return span.GetSpan().GetTimeSpan(); }

TEST(NvxTimeSpanTest, DaysSplitIntoWholeSecondsAndAFraction) {
  const CNvxTimeSpan dayAndAHalf(1.5);
  EXPECT_EQ(seconds(dayAndAHalf), 129600);
  EXPECT_EQ(dayAndAHalf.GetFracSecond(), 0.0);

  const CNvxTimeSpan halfSecond(1.0 / 86400 / 2);
  EXPECT_EQ(seconds(halfSecond), 0);
  EXPECT_NEAR(halfSecond.GetFracSecond(), 0.5, 1e-9);

  long d = 0, h = 0, m = 0, s = 0;
  double fraction = 0.0;
  // 0.999999 * 86400 = 86399.9136, hence 23:59:59 and a fraction of 0.9136.
  Helper::Mjd2Hms(0.999999, d, h, m, s, fraction);  // truncated, never rounded up
  EXPECT_EQ(d, 0);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(m, 59);
  EXPECT_EQ(s, 59);
  EXPECT_NEAR(fraction, 0.9136, 1e-3);

  EXPECT_EQ(seconds(CNvxTimeSpan(2L, 3, 4, 5)), ((2 * 24 + 3) * 60 + 4) * 60 + 5);
}

TEST(NvxTimeSpanTest, GpsWeeksAndSecondsRoundTrip) {
  CNvxTimeSpan eightDays(8.0);
  int weeks = -1;
  double rest = -1.0;
  // 8 days are one week of 7 days plus one day, so the rest is 86400 s.
  EXPECT_TRUE(eightDays.GetGpsTimeSpan(weeks, rest));
  EXPECT_EQ(weeks, 1);
  EXPECT_DOUBLE_EQ(rest, 86400.0);

  const CNvxTimeSpan gps(2, 3600.0);
  EXPECT_EQ(seconds(gps), 14 * 86400 + 3600);
  EXPECT_NEAR(gps.GetFracSecond(), 0.0, 1e-6);

  long d = 0, h = 0, m = 0, s = 0;
  double fraction = 0.0;
  // The value is only about 9 nanoseconds short of a full day, which counts as floating-point
  // noise; the 0.0864 s missing from 0.999999 does not.
  CNvxTimeSpanHelper::Mjd2Hms(1.0 - 1e-13, d, h, m, s, fraction);  // carries into the next day
  EXPECT_EQ(d, 1);
  EXPECT_EQ(h * 3600 + m * 60 + s, 0);
}

TEST(NvxTimeSpanTest, SetMjdKeepsTheSpanOutsideTheRange) {
  CTimeSpan span(77);
  // 30000 days are 2592000000 s, above the limit of 2147483647, so the 77 s stay. 24855 days give
  // 2147472000 s and still fit.
  Helper::SetMjd(30000.0, span);
  EXPECT_EQ(span.GetTimeSpan(), 77);
  Helper::SetMjd(-1.0, span);
  EXPECT_EQ(span.GetTimeSpan(), 77);
  Helper::SetMjd(24855.0, span);
  EXPECT_EQ(span.GetTimeSpan(), 2147472000);

  CNvxTimeSpan own(5L);
  own.Mjd(30000.0);
  EXPECT_EQ(seconds(own), 5);
  own.Mjd(0.25);
  EXPECT_EQ(seconds(own), 21600);
}

TEST(NvxTimeSpanTest, AdditionAndSubtractionStayInTheRange) {
  CTimeSpan five(5);
  // 5 - 10 would be negative, and a CTimeSpan range starts at 0.
  EXPECT_FALSE(Helper::SubtractTimeSpan(five, CTimeSpan(10)));
  EXPECT_EQ(five.GetTimeSpan(), 5);
  CTimeSpan nearMax(2147483647 - 3);
  EXPECT_FALSE(Helper::AddSeconds(nearMax, 4));
  // Reaches the limit exactly: 2147483644 + 3 = 2147483647. The limit itself is allowed, one
  // second more is not.
  EXPECT_TRUE(Helper::AddSeconds(nearMax, 3));
  EXPECT_EQ(nearMax.GetTimeSpan(), 2147483647);
  EXPECT_TRUE(Helper::AddMinutes(five, 0));
  CTimeSpan hour(3600);
  EXPECT_TRUE(Helper::AddMinutes(hour, -60));
  EXPECT_EQ(hour.GetTimeSpan(), 0);
  EXPECT_FALSE(Helper::AddDays(hour, INT_MIN));  // no overflow of |n|

  CNvxTimeSpan withFraction(1.5 / 86400);  // 1 s and a half
  EXPECT_TRUE(Helper::AddTimeSpan(withFraction, CNvxTimeSpan(2.5 / 86400)));
  EXPECT_EQ(seconds(withFraction), 3);  // only the whole seconds are added
  EXPECT_NEAR(withFraction.GetFracSecond(), 0.5, 1e-6);

  COleDateTimeSpan picker(0, 23, 59, 0);
  // 23:59 plus one minute is 86400 s, past the 86399 s the control can show. The refused call must
  // leave the picker alone, or the accepted one after it would not end at exactly 1.0 day.
  EXPECT_FALSE(Helper::AddMinutes(picker, 1, Helper::eDateTimeSpanCtrl));
  EXPECT_TRUE(Helper::AddMinutes(picker, 1, Helper::eOleDateTimeSpan));
  EXPECT_NEAR(picker.GetTotalDays(), 1.0, 1e-12);
  COleDateTimeSpan small(0, 0, 0, 5);
  EXPECT_FALSE(Helper::AddSeconds(small, -6, Helper::eCTimeSpan));
  // 5 s - 6 s is negative, which only the OLE range accepts.
  EXPECT_TRUE(Helper::AddSeconds(small, -6, Helper::eOleDateTimeSpan));
}

TEST(NvxTimeSpanTest, RoundingTable) {
  struct Case {
    int64_t seconds;
    double fraction;
    int flag;
    int64_t expectedSeconds;
    double expectedFraction;
  };
  // Flag 0 rounds to seconds, 1 to minutes, 2 to hours, 3 to three decimals, 5 to two and 4 to
  // one. Flags 9 and 0x81 change nothing: 0x81 is not read as its low bits, since rounding 3.25 s
  // to minutes would give 0.
  const Case cases[] = {
      {59 * 60 + 30, 0.0, 1, 3600, 0.0},
      {59 * 60 + 29, 0.0, 1, 59 * 60, 0.0},
      {3600 + 29 * 60 + 59, 0.0, 2, 3600, 0.0},
      {3600 + 30 * 60, 0.0, 2, 7200, 0.0},
      {12, 0.5, 0, 13, 0.0},
      {12, 0.49, 0, 12, 0.0},
      {0, 0.7, 0, 0, 0.7},  // shorter than a second: never rounded to whole seconds
      {2147483647, 0.7, 0, 2147483647, 0.7},
      {3, 0.9996, 3, 4, 0.0},
      {3, 0.1234, 3, 3, 0.123},
      {3, 0.0625, 3, 3, 0.062},  // halves to even
      {3, 0.996, 5, 4, 0.0},
      {3, 0.96, 4, 4, 0.0},
      {0, 0.96, 4, 0, 0.96},  // tenths carry only inside the range
      {3, 0.25, 9, 3, 0.25},
      {3, 0.25, 0x81, 3, 0.25},
  };
  for (const Case& c : cases) {
    CNvxTimeSpan span((static_cast<double>(c.seconds) + c.fraction) / 86400.0);
    // Makes sure the division by 86400 did not already lose a second before Round is judged.
    ASSERT_EQ(seconds(span), c.seconds) << c.seconds << "+" << c.fraction;
    span.Round(c.flag);
    EXPECT_EQ(seconds(span), c.expectedSeconds) << c.seconds << "+" << c.fraction << " flag " << c.flag;
    // Near 24855 days neighbouring doubles lie about 0.3 microseconds apart, so the fraction
    // cannot be compared exactly.
    EXPECT_NEAR(span.GetFracSecond(), c.expectedFraction, 2e-6) << c.seconds << "+" << c.fraction;
  }

  CTimeSpan whole(59 * 60 + 30);
  EXPECT_DOUBLE_EQ(Helper::Round(whole, Helper::eRoundMinute), 1.0 / 24);
  COleDateTimeSpan ole(0, 0, 59, 30);
  Helper::Round(ole, Helper::eRoundMinute);
  EXPECT_EQ(ole.GetRoundedSeconds(), 3600);
}

TEST(NvxTimeSpanTest, FormatsWithHourTotals) {
  struct Case {
    int64_t seconds;
    const char* format;
    const char* expected;
  };
  // 95400 s are 26 h 30 min. %H shows all 26 hours unless %D or %h has already taken the larger
  // part; then it shows the remaining 2. An unknown %X and a lone % at the end print nothing.
  const Case cases[] = {
      {90061, "%D days %H:%M:%S", "1 days 1:01:01"},
      {90061, "%h h %M min", "25 h 01 min"},
      {5, "%X%S", "05"},
      {95400, "%H:%M:%S", "26:30:00"},
      {95400, "%D %H:%M:%S", "1 2:30:00"},
      {95400, "%h:%H", "26:02"},
      {60, "100%% %M", "100% 01"},
      {61, "%S%", "01"},
  };
  for (const Case& c : cases) {
    // The flag -1 turns rounding off, so the text shows the span as it is.
    EXPECT_EQ(CNvxTimeSpan(static_cast<long>(c.seconds)).Format(c.format, -1), c.expected) << c.format;
    EXPECT_EQ(Helper::Format(CTimeSpan(c.seconds), c.format, static_cast<Helper::eRoundFlag>(-1)), c.expected);
  }
  EXPECT_EQ(Helper::Format(COleDateTimeSpan(30.0 / 24), "%H:%M", static_cast<Helper::eRoundFlag>(-1)), "30:00");
  COleDateTimeSpan nullSpan;
  nullSpan.SetStatus(COleDateTimeSpan::null);
  EXPECT_EQ(Helper::Format(nullSpan, "%H:%M", static_cast<Helper::eRoundFlag>(-1)), "");
  // With flag 1 the span is rounded before it is split: 59:30 becomes 60 minutes and prints as
  // 1:00.
  EXPECT_EQ(CNvxTimeSpan(59L * 60 + 30).Format("%H:%M", 1), "1:00");
}

TEST(NvxTimeSpanTest, RangesInSecondsDaysAndOleSpans) {
  double min = -1, max = -1;
  Helper::GetPhysicalRange(Helper::eDateTimeSpanCtrl, min, max);
  EXPECT_EQ(min, 0.0);
  EXPECT_EQ(max, 86399.0);
  // A range type cast from 7 falls back to the CTimeSpan limits.
  Helper::GetPhysicalRange(static_cast<Helper::eRangeType>(7), min, max);
  EXPECT_EQ(max, 2147483647.0);
  Helper::GetPhysicalRangeMjd(Helper::eOleDateTimeSpan, min, max);
  EXPECT_EQ(max, DBL_MAX);
  Helper::GetPhysicalRangeMjd(Helper::eCTimeSpan, min, max);
  EXPECT_NEAR(max, 24855.134803240, 1e-9);
  COleDateTimeSpan oleMin, oleMax;
  Helper::GetPhysicalRange(Helper::eOleDateTimeSpan, oleMin, oleMax);
  // The OLE range has DBL_MAX days as its upper limit, which comes back as a span marked invalid,
  // so check the status before using it.
  EXPECT_EQ(oleMax.GetStatus(), COleDateTimeSpan::invalid);
  Helper::GetPhysicalRange(Helper::eDateTimeSpanCtrl, oleMin, oleMax);
  EXPECT_EQ(oleMax.GetRoundedSeconds(), 86399);
  CNvxTimeSpan a, b;
  Helper::GetPhysicalRange(a, b);
  EXPECT_EQ(seconds(b), 2147483647);
  EXPECT_STREQ(CNvxTimeSpan().GetRuntimeClass()->m_lpszClassName, "CNvxTimeSpan");
}

}  // namespace
