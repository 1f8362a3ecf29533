// The angle edit's compound form without windows: masks and the characters each field
// covers, field rectangles, the degrees field's range, seconds-only counts and the carry of
// shown seconds.

#include "Nvx/Dll/NvxStrings.h"
#include "Nvx/Dll/controls/NvxAngleEditLayout.h"
#include "platform/text/qt/QtText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One sign form and unit with the mask they must choose. Each run is half-open: first is the first
// character and end is one past the last, so {0, 4} covers four characters and {0, 0} covers none,
// as in the plus/minus forms, which have no hemisphere field.
struct MaskCase {
  int sign;
  int unit;
  UINT mask;
  NvxMaskRun degrees, minutes, seconds, hemisphere;
  // The mask's characters under each field.
  const char *degreesText, *minutesText, *secondsText, *hemisphereText;
};

// A plus/minus mask keeps the sign inside the degrees run, "-000" in {0, 4}, so its later fields
// start one character further right than in the hemisphere masks. North/south and east/west share
// a mask. In unit 15 the hemisphere letter moves from 19 to 20, because three characters instead
// of two separate it from the seconds.
const MaskCase kMasks[] = {
    {NVX_ANGLE_SIGN_PLUS_MINUS, 12, 26126, {0, 4}, {6, 8}, {10, 18}, {0, 0}, "-000", "00", "00.00000", ""},
    {NVX_ANGLE_SIGN_PLUS_MINUS, 15, 26127, {0, 4}, {6, 8}, {10, 18}, {0, 0}, "-000", "00", "00.00001", ""},
    {NVX_ANGLE_SIGN_NORTH_SOUTH, 12, 26128, {0, 3}, {5, 7}, {9, 17}, {19, 20}, "000", "00", "00.00000", "W"},
    {NVX_ANGLE_SIGN_EAST_WEST, 12, 26128, {0, 3}, {5, 7}, {9, 17}, {19, 20}, "000", "00", "00.00000", "W"},
    {NVX_ANGLE_SIGN_NORTH_SOUTH, 15, 26129, {0, 3}, {5, 7}, {9, 17}, {20, 21}, "000", "00", "00.00001", "W"},
    {NVX_ANGLE_SIGN_EAST_WEST, 15, 26129, {0, 3}, {5, 7}, {9, 17}, {20, 21}, "000", "00", "00.00001", "W"},
};

// An empty run takes zero characters and so compares equal to the "" of the table.
QString Covered(const QString& mask, const NvxMaskRun& run) { return mask.mid(run.first, run.end - run.first); }

TEST(AngleEditLayout, MasksAndTheCharactersOfEachField) {
  for (const MaskCase& c : kMasks) {
    SCOPED_TRACE(testing::Message() << "sign " << c.sign << ", unit " << c.unit);
    EXPECT_EQ(NvxAngleMaskId(c.sign, c.unit), c.mask);
    NvxAngleFieldRuns runs;
    ASSERT_TRUE(NvxAngleFieldRunsOf(c.sign, c.unit, runs));
    EXPECT_EQ(runs.degrees, c.degrees);
    EXPECT_EQ(runs.minutes, c.minutes);
    EXPECT_EQ(runs.seconds, c.seconds);
    EXPECT_EQ(runs.hemisphere, c.hemisphere);
    // The resource text is GBK, where a degree sign takes two bytes. Cutting the undecoded bytes
    // would shift every field behind that sign, so the runs are applied to the decoded text.
    CString gbk;
    NvxLoadString(NvxGetNvxResourceHandle(), c.mask, gbk);
    const QString mask = platform::text::fromGbk(gbk);  // the degree sign is one character
    EXPECT_EQ(Covered(mask, runs.degrees), QString(c.degreesText));
    EXPECT_EQ(Covered(mask, runs.minutes), QString(c.minutesText));
    EXPECT_EQ(Covered(mask, runs.seconds), QString(c.secondsText));
    EXPECT_EQ(Covered(mask, runs.hemisphere), QString(c.hemisphereText));
  }
  NvxAngleFieldRuns untouched;
  // A sign form that is none of the three gives mask 0, and asking for its runs fails.
  EXPECT_EQ(NvxAngleMaskId(3, 12), 0u);
  EXPECT_FALSE(NvxAngleFieldRunsOf(3, 12, untouched));
}

TEST(AngleEditLayout, FieldRectanglesFollowTheMaskWidths) {
  const auto sevenEach = [](int characters) { return 7 * characters; };
  CRect degrees, minutes, seconds, hemisphere;
  const CRect client(0, 0, 200, 22);
  // A run becomes pixels as 7 * first to 7 * end + 2. Minutes {6, 8} give 42 to 58 and seconds
  // {10, 18} give 70 to 128. The degrees start at 1 instead of 0, and top and bottom stay one
  // pixel inside the 22 pixel client.
  ASSERT_TRUE(NvxAngleChildRects(NVX_ANGLE_SIGN_PLUS_MINUS, 12, sevenEach, client, degrees, minutes, seconds, hemisphere));
  EXPECT_EQ(degrees, CRect(1, 1, 30, 21));
  EXPECT_EQ(minutes, CRect(42, 1, 58, 21));
  EXPECT_EQ(seconds, CRect(70, 1, 128, 21));
  EXPECT_TRUE(hemisphere.IsRectEmpty());
  ASSERT_TRUE(NvxAngleChildRects(NVX_ANGLE_SIGN_EAST_WEST, 15, sevenEach, client, degrees, minutes, seconds, hemisphere));
  EXPECT_EQ(degrees, CRect(1, 1, 23, 21));
  EXPECT_EQ(hemisphere, CRect(140, 1, 149, 21));
  EXPECT_FALSE(NvxAngleChildRects(7, 12, sevenEach, client, degrees, minutes, seconds, hemisphere));
  EXPECT_EQ(NvxAngleMinEditWidth(NVX_ANGLE_SIGN_PLUS_MINUS, 100), 108);
  EXPECT_EQ(NvxAngleMinEditWidth(NVX_ANGLE_SIGN_NORTH_SOUTH, 100), 104);
  EXPECT_EQ(NvxAngleMinEditWidth(7, 100), 0);
}

struct DegreeRangeCase {
  NvxAngleKind kind;
  int sign;
  int unit;
  long minimum, maximum;
};

// With plus/minus the range is symmetric; with a hemisphere letter the letter holds the direction
// and the minimum is 0. Unit 12 has 90 degrees to a quarter circle and unit 15 has 100, hence 180
// against 200 for longitudes. A plain angle stops one below the full circle, at 359 or 399, since
// minutes and seconds still come on top.
const DegreeRangeCase kDegreeRanges[] = {
    {NvxAngleKind::Angle, NVX_ANGLE_SIGN_PLUS_MINUS, 12, -359, 359},
    {NvxAngleKind::Angle, NVX_ANGLE_SIGN_PLUS_MINUS, 15, -399, 399},
    {NvxAngleKind::Angle, NVX_ANGLE_SIGN_NORTH_SOUTH, 12, 0, 359},
    {NvxAngleKind::Angle, NVX_ANGLE_SIGN_EAST_WEST, 15, 0, 399},
    {NvxAngleKind::Latitude, NVX_ANGLE_SIGN_PLUS_MINUS, 12, -90, 90},
    {NvxAngleKind::Latitude, NVX_ANGLE_SIGN_PLUS_MINUS, 15, -100, 100},
    {NvxAngleKind::Latitude, NVX_ANGLE_SIGN_NORTH_SOUTH, 12, 0, 90},
    {NvxAngleKind::Latitude, NVX_ANGLE_SIGN_NORTH_SOUTH, 15, 0, 100},
    {NvxAngleKind::Longitude, NVX_ANGLE_SIGN_PLUS_MINUS, 12, -180, 180},
    {NvxAngleKind::Longitude, NVX_ANGLE_SIGN_PLUS_MINUS, 15, -200, 200},
    {NvxAngleKind::Longitude, NVX_ANGLE_SIGN_EAST_WEST, 12, 0, 180},
    {NvxAngleKind::Longitude, NVX_ANGLE_SIGN_EAST_WEST, 15, 0, 200},
};

TEST(AngleEditLayout, DegreesFieldRanges) {
  for (const DegreeRangeCase& c : kDegreeRanges) {
    // No case expects 1 at either end, so a bound that the call fails to write shows up as a
    // mismatch.
    long minimum = 1, maximum = 1;
    NvxAngleDegreeRange(c.kind, c.sign, c.unit, minimum, maximum);
    EXPECT_EQ(minimum, c.minimum) << static_cast<int>(c.kind) << " " << c.sign << " " << c.unit;
    EXPECT_EQ(maximum, c.maximum) << static_cast<int>(c.kind) << " " << c.sign << " " << c.unit;
  }
}

TEST(AngleEditLayout, SecondsOnlyCounts) {
  double count = 0.0;
  // Unit 11 counts arc seconds: one radian is 648000 / pi, about 206264.806. Unit 16 counts
  // thousandths of a gon, so pi / 200 gives 1000.
  ASSERT_TRUE(NvxAngleSecondsOnlyCount(11, 1.0, count));
  EXPECT_NEAR(count, 206264.806, 0.001);
  ASSERT_TRUE(NvxAngleSecondsOnlyCount(16, 3.141592653589793 / 200.0, count));  // one gon
  EXPECT_NEAR(count, 1000.0, 1e-9);
  EXPECT_FALSE(NvxAngleSecondsOnlyCount(14, 1.0, count));
  EXPECT_FALSE(NvxAngleSecondsOnlyCount(18, 1.0, count));

  struct Number {
    int unit;
    double count, number;
  };
  // Units 12 and 13 pack the parts behind the decimal point: 3661 seconds are 1 degree, 1 minute,
  // 1 second, written 1.0101, and -1830 are 30 minutes 30 seconds, written -0.3030. The other
  // units here just divide, by 3600 for unit 11 and by 1000 for 15 and 16.
  for (const Number& n : {Number{11, 3600.0, 1.0}, Number{11, -5400.0, -1.5}, Number{12, 3661.0, 1.0101},
                          Number{13, -1830.0, -0.3030}, Number{15, 1000.0, 1.0}, Number{16, 25000.0, 25.0}}) {
    double number = 0.0;
    ASSERT_TRUE(NvxAngleSecondsOnlyNumber(n.unit, n.count, number)) << n.unit;
    EXPECT_NEAR(number, n.number, 1e-9) << n.unit << " " << n.count;
  }
  double untouched = 7.0;
  EXPECT_FALSE(NvxAngleSecondsOnlyNumber(17, 2.0, untouched));
}

TEST(AngleEditLayout, ShownSecondsOfAFullMinuteCarry) {
  struct Carry {
    int unit;
    const char* shown;
    int degrees, minutes;  // before
    bool carried;
    int degreesAfter, minutesAfter;
  };
  // The shown text decides, since rounding for display can turn 59.999999 into "60.00000". A carry
  // from 1 degree 59 minutes fills the minutes too and ends at 2 and 0. Unit 15 has 100 seconds to
  // the minute, so there "60.00000" changes nothing.
  for (const Carry& c : {Carry{12, "60.00000", 1, 59, true, 2, 0}, Carry{12, "60", 0, 10, true, 0, 11},
                         Carry{12, "59.99999", 1, 59, false, 1, 59}, Carry{12, "6.00000", 1, 59, false, 1, 59},
                         Carry{15, "100.0000", 3, 99, true, 4, 0}, Carry{15, "60.00000", 3, 99, false, 3, 99}}) {
    int degrees = c.degrees, minutes = c.minutes;
    EXPECT_EQ(NvxAngleCarryShownSeconds(c.unit, c.shown, degrees, minutes), c.carried) << c.shown;
    EXPECT_EQ(degrees, c.degreesAfter) << c.shown;
    EXPECT_EQ(minutes, c.minutesAfter) << c.shown;
  }
}

}  // namespace
