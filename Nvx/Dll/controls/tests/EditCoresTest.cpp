// The plain cores of the numeric edits: reading typed text, formats and messages, steps.

#include "Nvx/Dll/controls/NvxEditFormats.h"
#include "Nvx/Dll/controls/NvxEditNumberText.h"
#include "Nvx/Dll/controls/NvxEditSpinStep.h"
#include "tools/testsupport/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// fit is false when the number overflows or text is left over; value is checked in those cases
// too.
struct DoubleTextCase {
  const char* text;
  double value;
  bool fit;
};

// A sign behind the number counts as if it stood in front, so "12-" is -12, but a sign right after
// the e belongs to the exponent. Empty text is a good 0, while a lone "+" does not fit. Overflow
// yields 0, not infinity, and leftover text keeps the number read so far: "1.2.3" gives 1.2.
const DoubleTextCase kDoubleTexts[] = {
    {"12-", -12.0, true},
    {"-+5", -5.0, true},
    {"1e-5", 1e-5, true},    // the exponent keeps its sign
    {"1e-5-", -1e-5, true},  // a sign after the number still moves to the front
    {"  2.5 ", 2.5, true},
    {"", 0.0, true},
    {"1e999", 0.0, false},   // overflow
    {"-1e999", 0.0, false},
    {"1.2.3", 1.2, false},   // leftover text
    {"1e", 1.0, false},
    {"+", 0.0, false},
};

TEST(NvxEditCoresTest, TypedFloatingTextMovesItsSignAndMarksOverflowAndLeftovers) {
  for (const DoubleTextCase& c : kDoubleTexts) {
    const NvxEditDoubleText read = NvxEditReadDouble(c.text);
    EXPECT_DOUBLE_EQ(c.value, read.value) << c.text;
    EXPECT_EQ(c.fit, read.fit) << c.text;
  }
}

// bits holds the 32-bit pattern for signed and unsigned reading alike. negativeZero records a
// typed minus whose value is 0, which the bits cannot show.
struct IntegerTextCase {
  const char* text;
  bool isUnsigned;
  std::uint32_t bits;
  bool negativeZero;
  bool fit;
};

// Too large numbers stop at the nearest end: 3000000000 read as signed gives 2147483647, and its
// negative gives 0x80000000, which is -2147483648. Unsigned reading goes up to 4294967295. 40000
// fits although it is beyond a signed 16-bit type, so narrower ranges are not enforced at this
// stage.
const IntegerTextCase kIntegerTexts[] = {
    {"12-", false, static_cast<std::uint32_t>(-12), false, true},
    {"-+5", false, static_cast<std::uint32_t>(-5), false, true},
    {"40000", false, 40000u, false, true},
    {"-0", false, 0u, true, true},
    {"-", false, 0u, true, true},
    {"-5", false, static_cast<std::uint32_t>(-5), false, true},
    {"3000000000", false, 2147483647u, false, false},  // beyond a 32-bit long
    {"-3000000000", false, 0x80000000u, false, false},
    {"4294967295", true, 4294967295u, false, true},
    {"4294967296", true, 4294967295u, false, false},
    {"99999999999999999999", true, 4294967295u, false, false},
    {"12a", false, 12u, false, false},
    {"", true, 0u, false, true},
};

TEST(NvxEditCoresTest, TypedIntegerTextSaturatesTo32BitsAndMarksWhatDoesNotFit) {
  for (const IntegerTextCase& c : kIntegerTexts) {
    const NvxEditIntegerText read = NvxEditReadInteger(c.text, c.isUnsigned);
    EXPECT_EQ(c.bits, read.bits) << c.text;
    EXPECT_EQ(c.negativeZero, read.negativeZero) << c.text;
    EXPECT_EQ(c.fit, read.fit) << c.text;
  }
}

struct FormatCase {
  const char* format;
  NvxEditFormatKind kind;
  bool accepted;
};

// "%%" is plain text and does not count as a conversion. "%*s" is refused because the star takes a
// further argument for the width. Widths pass up to three digits. "%lf" takes a double as "%f"
// does, but "%Lf" expects a long double. A single percent sign at the end, as in "%i%", spoils an
// otherwise good format.
const FormatCase kFormats[] = {
    {"[%s]", NvxEditFormatKind::Text, true},
    {"%s %s", NvxEditFormatKind::Text, false},
    {"%d", NvxEditFormatKind::Text, false},
    {"100%% %s", NvxEditFormatKind::Text, true},
    {"%-10s", NvxEditFormatKind::Text, true},
    {"%*s", NvxEditFormatKind::Text, false},
    {"%999s", NvxEditFormatKind::Text, true},
    {"%1000s", NvxEditFormatKind::Text, false},  // no huge texts
    {"%.1000f", NvxEditFormatKind::Floating, false},
    {"%.1f m", NvxEditFormatKind::Floating, true},
    {"%e", NvxEditFormatKind::Floating, true},
    {"%lf", NvxEditFormatKind::Floating, true},
    {"%Lf", NvxEditFormatKind::Floating, false},
    {"%s", NvxEditFormatKind::Floating, false},
    {"%f %n", NvxEditFormatKind::Floating, false},
    {"no conversion", NvxEditFormatKind::Floating, false},
    {"%hi", NvxEditFormatKind::Integer, true},
    {"%05lu", NvxEditFormatKind::Integer, true},
    {"%f", NvxEditFormatKind::Integer, false},
    {"%i%", NvxEditFormatKind::Integer, false},
};

TEST(NvxEditCoresTest, AFormatIsTakenOnlyWithExactlyOneConversionOfTheEditsKind) {
  for (const FormatCase& c : kFormats)
    EXPECT_EQ(c.accepted, NvxEditFormatAccepts(c.format, c.kind)) << c.format;
}

struct ShownCase {
  CString shown;
  const char* expected;
};

// Kept apart from its test so that the same cases also run under a comma locale.
void expectShownValues() {
  // Exponents have three digits and halves round away from zero, so 2.5 shows as 3 and not 2.
  // "%hi" keeps the low 16 bits: 40000 - 65536 = -25536. A refused format falls back to a default.
  // Range messages get their limits by replacing the words MIN and MAX, and count messages by
  // replacing the first two "%d"; other percent signs stay as they are, since a message is not
  // used as a format.
  const ShownCase cases[] = {
      {NvxEditFormatDouble("%e", 1.1), "1.100000e+000"},
      {NvxEditFormatDouble("%.1f", 100.0), "100.0"},
      {NvxEditFormatDouble("%.0f", 2.5), "3"},
      {NvxEditFormatDouble("%s", 2.5), "2.500000"},  // refused format: the default
      {NvxEditFormatText("[%s]", "abc"), "[abc]"},
      {NvxEditFormatText("%s%s", "abc"), "abc"},
      {NvxEditFormatInteger("%hi", 40000u, false), "-25536"},
      {NvxEditFormatInteger("%li", static_cast<std::uint32_t>(-7), false), "-7"},
      {NvxEditFormatInteger("%lu", 4294967295u, true), "4294967295"},
      {NvxEditFormatInteger("%s", 4294967295u, true), "4294967295"},
      {NvxEditRangeMessage("Valid range is from MIN to MAX", NvxEditFormatDouble("%.1f", 0.0),
                           NvxEditFormatDouble("%.1f", 100.0)),
       "Valid range is from 0.0 to 100.0"},
      {NvxEditRangeMessage("100% sure: MAX down to MIN %s", "0.0", "100.0"), "100% sure: 100.0 down to 0.0 %s"},
      {NvxEditRangeMessage("Valid range is from MIN to MAX", NvxEditFormatInteger("%li", 0xFFFF8000u, false),
                           NvxEditFormatInteger("%li", 32767u, false)),
       "Valid range is from -32768 to 32767"},
      {NvxEditCountMessage("Field contains %d characters, minimum is %d characters", 2, 3),
       "Field contains 2 characters, minimum is 3 characters"},
      {NvxEditCountMessage("%d%% of %d %s %d", 6, 5), "6%% of 5 %s %d"},
  };
  for (const ShownCase& c : cases) EXPECT_EQ(c.expected, c.shown);
}

TEST(NvxEditCoresTest, ValuesAndMessagesAreShownByTheWindowsRulesAndMessagesAreNoFormats) { expectShownValues(); }

TEST(NvxEditCoresTest, ReadingAndShowingIgnoreADecimalCommaLocale) {
  testsupport::ScopedCommaLocale locale;
  ASSERT_TRUE(locale.loaded());
  // The probe shows that the C library really writes commas now; without it the test could pass
  // under a locale that changes nothing.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ("1,5", probe) << "the locale writes a decimal comma";
  expectShownValues();
  EXPECT_DOUBLE_EQ(2.5, NvxEditReadDouble("2.5").value);
  // The comma ends the number, and ",5" is left over.
  EXPECT_FALSE(NvxEditReadDouble("2,5").fit);
}

TEST(NvxEditCoresTest, TheFloatingStepIsDividedUntilTenStepsFitTheRange) {
  // A step of 1 is too large for ten steps in 0 to 1 and becomes 0.1; in 0 to 10 ten steps just
  // fit and it stays 1. Negative steps lose their sign, as the direction is given separately. In a
  // range of one value ten steps could never fit, so no division is done.
  EXPECT_DOUBLE_EQ(0.1, NvxEditFloatingStep(0.0, 1, 0.0, 1.0));
  EXPECT_DOUBLE_EQ(0.25, NvxEditFloatingStep(-0.25, 1, 0.0, 100.0));
  EXPECT_DOUBLE_EQ(1.0, NvxEditFloatingStep(0.0, -1, 0.0, 10.0));
  EXPECT_DOUBLE_EQ(1.0, NvxEditFloatingStep(0.0, 1, 5.0, 5.0)) << "a range of one value keeps the step";
}

// With a non-empty values list the steps go from entry to entry of that list. next counts only
// when take is true.
struct DoubleStepCase {
  bool up;
  double current;
  double minimum;
  double maximum;
  bool wrap;
  std::vector<double> values;
  bool take;
  double next;
};

TEST(NvxEditCoresTest, FloatingStepsWrapClampOrRefuseAtTheEndsOfTheRange) {
  // At an end the value wraps to the other end, or the step is refused without wrap. From 15,
  // outside 0 to 10, a step down gives 14 without wrap and 10 with it. With the list 1, 2, 5 the
  // current value need not be an entry: 3 goes up to 5 and down to 2, while 5 goes up to 1 and 0.5
  // goes down to 5.
  const DoubleStepCase cases[] = {
      {true, 0.5, 0.0, 1.0, true, {}, true, 0.6},
      {true, 10.0, 0.0, 10.0, true, {}, true, 0.0},
      {true, 10.0, 0.0, 10.0, false, {}, false, 10.0},
      {false, 15.0, 0.0, 10.0, false, {}, true, 14.0},
      {false, 15.0, 0.0, 10.0, true, {}, true, 10.0},
      {false, 0.0, 0.0, 10.0, true, {}, true, 10.0},
      {true, 3.0, 0.0, 10.0, true, {1, 2, 5}, true, 5.0},
      {false, 3.0, 0.0, 10.0, true, {1, 2, 5}, true, 2.0},
      {true, 5.0, 0.0, 10.0, true, {1, 2, 5}, true, 1.0},
      {false, 0.5, 0.0, 10.0, true, {1, 2, 5}, true, 5.0},
  };
  for (const DoubleStepCase& c : cases) {
    // The step follows from each case's range: 0.1 for 0 to 1, and 1 for 0 to 10.
    const double step = NvxEditFloatingStep(0.0, 1, c.minimum, c.maximum);
    const NvxEditSpinOutcome<double> out = NvxEditSpinDouble(c.up, c.current, c.minimum, c.maximum, step, c.wrap, c.values);
    EXPECT_EQ(c.take, out.take) << c.current << (c.up ? " up" : " down");
    if (out.take) {
      EXPECT_DOUBLE_EQ(c.next, out.value) << c.current << (c.up ? " up" : " down");
    }
  }
}

// Values and limits are bit patterns, and isUnsigned decides how they are ordered; the list
// entries are signed.
struct IntegerStepCase {
  bool up;
  std::uint32_t current;
  std::uint32_t minimum;
  std::uint32_t maximum;
  bool wrap;
  bool isUnsigned;
  std::vector<std::int32_t> values;
  bool take;
  std::uint32_t next;
};

TEST(NvxEditCoresTest, IntegerStepsUse32BitArithmeticAndTheTypesOrder) {
  // 4000000000 as a signed number would be negative and lie below 10, so the third case works only
  // with unsigned order. The pattern of -10 is 4294967286 and lies below 0 only in signed order.
  // Stepping down from 0 or up from 4294967295 must wrap by the limits, with no wider type to hold
  // the result.
  const IntegerStepCase cases[] = {
      {false, 0u, 0u, 4294967295u, true, true, {}, true, 4294967295u},
      {true, 4294967295u, 0u, 4294967295u, true, true, {}, true, 0u},
      {false, 10u, 10u, 4000000000u, true, true, {}, true, 4000000000u},
      {true, 10u, 0u, 10u, false, false, {}, false, 10u},
      {false, static_cast<std::uint32_t>(-10), static_cast<std::uint32_t>(-10), 0u, true, false, {}, true, 0u},
      {true, 20u, 0u, 100u, true, false, {10, 20, 50}, true, 50u},
      {true, 50u, 0u, 100u, true, false, {10, 20, 50}, true, 10u},
      {false, 15u, 0u, 100u, true, false, {10, 20, 50}, true, 10u},
      {false, 10u, 0u, 100u, true, false, {10, 20, 50}, true, 50u},
  };
  for (const IntegerStepCase& c : cases) {
    const NvxEditSpinOutcome<std::uint32_t> out =
        NvxEditSpinInteger(c.up, c.current, c.minimum, c.maximum, 1u, c.wrap, c.isUnsigned, c.values);
    EXPECT_EQ(c.take, out.take) << c.current << (c.up ? " up" : " down");
    if (out.take) {
      EXPECT_EQ(c.next, out.value) << c.current << (c.up ? " up" : " down");
    }
  }
}

TEST(NvxEditCoresTest, IntegerTypesKnowTheirFormatsAndRanges) {
  // Type 0 is a signed 16-bit number, and type 1 reaches the unsigned 16-bit maximum.
  EXPECT_STREQ("%hi", NvxEditIntegerTypeOf(0).inputFormat);
  EXPECT_EQ(-32768, NvxEditIntegerTypeOf(0).minimum);
  EXPECT_EQ(65535, NvxEditIntegerTypeOf(1).maximum);
  EXPECT_TRUE(NvxEditIntegerTypeOf(3).isUnsigned);
  // The lookup answers for unknown numbers too, so a caller that must tell them apart has to ask
  // NvxEditIntegerTypeKnown.
  EXPECT_STREQ("%li", NvxEditIntegerTypeOf(9).inputFormat) << "an unknown type is a long";
  EXPECT_FALSE(NvxEditIntegerTypeKnown(6));
}

}  // namespace
