/*
 * Pins the exact text of the fixed-column fields that RINEX records are built from: exponent
 * numbers, observation values, padded text, epoch times and small integers. Small wrappers turn
 * the append-style writers into functions returning a string, so tables can compare whole fields,
 * blanks included. Observation values, epoch times and integers are also held against a reference
 * formatter, because their output must match it character for character.
 */
#include "Components/Brevin/rinex/RinexFields.h"

#include "Components/Basics/Util.h"
#include "platform/text/CrtFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string navDouble(double value) {
  std::string out;
  rinex::appendNavDouble(out, value);
  return out;
}

std::string ionDouble(double value) {
  std::string out;
  rinex::appendNavDouble12_4(out, value);
  return out;
}

std::string observationValue(double value) {
  std::string out;
  rinex::appendObservationValue(out, value);
  return out;
}

// The record writers' form: the 14 columns, or "wider" when the value does not fit them.
std::string observationField(double value) {
  // Exactly the 14 columns with no room for a terminating zero, so the string is built from the
  // array's size.
  char field[14];
  return rinex::writeObservationValue(field, value) ? std::string(field, sizeof field) : "wider";
}

std::string double2String(double value) {
  // The largest double has 309 digits before the point; with sign, point and three decimals that
  // is 314 characters, well within 400.
  char field[400];
  CUtil::Double2String(value, 14, 3, field, sizeof field);
  return field;
}

TEST(RinexNumberForms, NineteenColumnNumbersKeepTheirWidthForEveryExponent) {
  struct Case {
    double value;
    const char* text;
  };
  // A three-digit exponent is paid for with one decimal: 1e99 has twelve, 1e100 only eleven, and
  // both take 19 columns. NaN and infinity become 19 blanks, so the fields after them stay in
  // place.
  const Case cases[] = {
      {0.0, " 0.000000000000D+00"},
      {1.0, " 1.000000000000D+00"},
      {-1.5e-9, "-1.500000000000D-09"},
      {-0.0, "-0.000000000000D+00"},
      {5.5e-13, " 5.500000000000D-13"},
      {2.5000000000005, " 2.500000000001D+00"},  // an exact half of the last digit rounds away from zero
      {1e99, " 1.000000000000D+99"},
      {-1e-99, "-1.000000000000D-99"},
      {1e100, " 1.00000000000D+100"},
      {-1.23456789012345e-100, "-1.23456789012D-100"},
      {kNaN, "                   "},
      {std::numeric_limits<double>::infinity(), "                   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(navDouble(c.value), c.text) << c.value;
    EXPECT_EQ(navDouble(c.value).size(), 19u) << c.value;
  }
}

TEST(RinexNumberForms, TwelveColumnNumbersEndTwoDigitExponentsWithABlank) {
  struct Case {
    double value;
    const char* text;
  };
  // The last column is a blank that a three-digit exponent takes over. So 1e99 and 1e100 both keep
  // four decimals here, unlike the 19-column form, which gives up a digit.
  const Case cases[] = {
      {0.0, " 0.0000D+00 "},
      {1.1176e-8, " 1.1176D-08 "},
      {-6.5536e4, "-6.5536D+04 "},
      {1e99, " 1.0000D+99 "},
      {-1e-99, "-1.0000D-99 "},
      {1e100, " 1.0000D+100"},
      {-1e-100, "-1.0000D-100"},
      {kNaN, "            "},
  };
  for (const Case& c : cases) EXPECT_EQ(ionDouble(c.value), c.text) << c.value;
}

TEST(RinexNumberForms, ObservationValuesMatchTheFixedFieldFormatter) {
  struct Case {
    double value;
    const char* text;
  };
  // Fourteen is a minimum width for the appending form: 1e15 comes out 20 characters long instead
  // of being cut. Rounding can add a digit, as 999999999.9996 becomes 1000000000.000 and just
  // fits, while its negative needs 15. A negative value that rounds to zero loses its sign, so
  // -0.0004 and -0.0 both print as 0.000.
  const Case cases[] = {
      {0.0, "         0.000"},
      {0.05, "         0.050"},
      {-0.0004, "         0.000"},
      {-0.0125, "        -0.013"},
      {23619095.450, "  23619095.450"},
      {-353.2365, "      -353.236"},  // just below the half in binary
      {123456789.1234, " 123456789.123"},
      {-1234567890.123, "-1234567890.123"},
      {22345678901.5, "22345678901.500"},
      {999999999.9996, "1000000000.000"},
      {-999999999.9996, "-1000000000.000"},
      {kNaN, "              "},
      {std::numeric_limits<double>::infinity(), "              "},
      {-0.0, "         0.000"},
      {0.0625, "         0.063"},  // exact binary halves of the third decimal: away from zero
      {-0.0625, "        -0.063"},
      {-0.0005, "        -0.001"},
      {35184372088.831, "35184372088.831"},
      {1e15, "1000000000000000.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(observationValue(c.value), c.text) << c.value;
    EXPECT_EQ(observationValue(c.value), double2String(c.value)) << c.value;
    const std::string text = c.text;
    // The record form has to refuse precisely those values whose appended text is longer than 14
    // characters, so the expected answer follows from the text length.
    EXPECT_EQ(observationField(c.value), text.size() == 14 ? text : "wider") << c.value;
  }

  // Halves of the third decimal and a spread of magnitudes, against the reference formatter.
  std::mt19937_64 random(20211231);
  // Scaled by powers from -6 to 10, values stay below 1e10 in size. Positive ones therefore fit 14
  // columns, while negative ones from about -1e9 downwards need 15 and reach the refusal.
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-6, 10);
  for (int i = 0; i < 20000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    ASSERT_EQ(observationValue(value), double2String(value)) << value;
    // Cuts the value down to three decimals and adds half a unit, so 1.2347 gives about 1.2345.
    // The stored double may lie just above or below the true half, which is where a shortcut in
    // rounding would differ from the reference.
    const double half = std::floor(value * 1000.0) / 1000.0 + 0.0005;
    ASSERT_EQ(observationValue(half), double2String(half)) << half;
    const std::string text = double2String(value);
    ASSERT_EQ(observationField(value), text.size() == 14 ? text : "wider") << value;
  }
}

TEST(RinexFields, TextFieldsNeverSplitACharacterNorCarryControlCharacters) {
  struct Case {
    std::string text;
    std::size_t width;
    const char* left;
    const char* right;
  };
  // With width 3, only one byte of the two-byte character would fit, so it is dropped whole and a
  // blank fills the column. Tab, CR, LF and an embedded zero byte each become one blank, which
  // keeps the column count. Text that is too long loses its end under both alignments.
  const Case cases[] = {
      {"AB", 4, "AB  ", "  AB"},
      {"ABCDEF", 4, "ABCD", "ABCD"},
      {"AB\xB2\xE2", 3, "AB ", " AB"},
      {"AB\xB2\xE2", 4, "AB\xB2\xE2", "AB\xB2\xE2"},
      {"A\tB\r\n", 6, "A B   ", " A B  "},
      {std::string("X\0Y", 3), 3, "X Y", "X Y"},
  };
  for (const Case& c : cases) {
    std::string left;
    std::string right;
    rinex::appendLeft(left, c.text, c.width);
    rinex::appendRight(right, c.text, c.width);
    EXPECT_EQ(left, c.left) << c.text;
    EXPECT_EQ(right, c.right) << c.text;
  }
  std::string line;
  // Seventy characters are cut to the 60 text columns and the label is padded to 20, giving 80
  // columns before CR LF. Without the cut the label would start in the wrong column.
  rinex::appendHeaderLine(line, std::string(70, 'x'), "MARKER NAME");
  EXPECT_EQ(line, std::string(60, 'x') + "MARKER NAME         \r\n");
}

TEST(RinexFields, EpochColumnsAreThoseOfTheRunTimeFormat) {
  // Includes a year that ends in 00, a leap day, seconds with a difference too small for the
  // seventh decimal, and seconds that use all seven.
  const rinex::CalendarTime times[] = {
      {2021, 1, 1, 0, 0, 0.0},       {2009, 12, 31, 23, 59, 59.999}, {2000, 2, 29, 12, 5, 5.5},
      {2099, 7, 15, 9, 30, 30.0},    {2021, 1, 1, 0, 0, 7.25 + 1e-9}, {2021, 1, 1, 0, 0, 12.3456789},
  };
  for (const rinex::CalendarTime& t : times) {
    std::string fields;
    rinex::appendEpochTime(fields, t);
    EXPECT_EQ(fields, platform::text::crtFormat("%3.2ld%3.2ld%3.2ld%3.2ld%3.2ld%11.7f", static_cast<long>(t.year % 100),
                                                static_cast<long>(t.month), static_cast<long>(t.day),
                                                static_cast<long>(t.hour), static_cast<long>(t.minute), t.seconds))
        << t.seconds;
  }
  // Three columns are a minimum here too: 1000 is written with four characters, not cut.
  for (long value : {0L, 5L, 13L, 999L, 1000L, -1L}) {
    std::string field;
    rinex::appendInteger3(field, value);
    EXPECT_EQ(field, platform::text::crtFormat("%3ld", value)) << value;
  }
}

}  // namespace
