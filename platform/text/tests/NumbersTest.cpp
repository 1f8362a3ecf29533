/*
 * Pins down two ways of reading numbers. The crt functions take the longest numeric prefix and
 * report how many bytes it used, while parseDouble and parseInt accept one whole number or give
 * nothing. doubleToText is checked by reading its text back through crtAtof.
 */
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace platform::text {
namespace {

TEST(Numbers, StrtodTakesTheLongestPrefix) {
  const std::string tiny = "0." + std::string(400, '0') + "1";  // below the range, without an exponent
  struct Case {
    std::string_view text;
    double value;
    std::size_t consumed;
  };
  // An exponent mark without digits is given back: "1e+" is 1.0 with one byte consumed. D marks an
  // exponent as E does, and hex is not read, so "0x10" stops after the 0. Out of range still
  // consumes the whole number.
  const Case cases[] = {
      {"1.5", 1.5, 3},       {"  -2.25xyz", -2.25, 7}, {"+.5", 0.5, 3},     {"7.", 7.0, 2},
      {"1e3", 1000.0, 3},    {"1e", 1.0, 1},           {"1e+", 1.0, 1},     {"2.5E-2m", 0.025, 6},
      {"abc", 0.0, 0},       {"", 0.0, 0},             {"-", 0.0, 0},       {".", 0.0, 0},
      {"0x10", 0.0, 1},      {"inf", 0.0, 0},          {"1,5", 1.0, 1},     {"\t\n 3", 3.0, 4},
      {"1e999", HUGE_VAL, 5}, {"1e-999", 0.0, 6}, {"1.5D2", 150.0, 5},  {"-2.5d-1", -0.25, 7},
      {"2d", 2.0, 1},        {tiny, 0.0, tiny.size()},
  };
  for (const Case& c : cases) {
    // No row expects 99, so a count left unwritten fails the test.
    std::size_t consumed = 99;
    EXPECT_EQ(crtStrtod(c.text, &consumed), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
    EXPECT_EQ(crtAtof(c.text), c.value) << c.text;
  }
}

TEST(Numbers, StrtolReadsLeadingDigitsAndSaturates) {
  struct Case {
    std::string_view text;
    int base;
    long value;
    std::size_t consumed;
  };
  // Base 0 takes the base from the prefix: "017" is octal, 1 * 8 + 7 = 15. A "0x" without digits
  // after it yields only its 0. The LONG_MIN rows need a 64-bit long.
  const Case cases[] = {
      {"42", 10, 42, 2},          {"  -17abc", 10, -17, 5},  {"+8", 10, 8, 2},
      {"x1", 10, 0, 0},           {"", 10, 0, 0},            {"0x1F", 16, 31, 4},
      {"1F", 16, 31, 2},          {"0x", 16, 0, 1},          {"017", 0, 15, 3},
      {"99999999999999999999", 10, LONG_MAX, 20},
      {"-99999999999999999999", 10, LONG_MIN, 21},
      {"-9223372036854775808", 10, LONG_MIN, 20},
  };
  for (const Case& c : cases) {
    std::size_t consumed = 99;
    EXPECT_EQ(crtStrtol(c.text, &consumed, c.base), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
  EXPECT_EQ(crtAtol(" 12.9"), 12);
  EXPECT_EQ(crtAtol("-"), 0);
}

TEST(Numbers, StrictParsingWantsOneWholeNumber) {
  EXPECT_EQ(parseDouble(" 1.25 "), 1.25);
  EXPECT_EQ(parseDouble("-3e2"), -300.0);
  for (std::string_view bad : {"", " ", "1.2.3", "1,5", "12abc", "nan", "1e999"}) {
    EXPECT_FALSE(parseDouble(bad).has_value()) << bad;
  }
  EXPECT_EQ(parseInt(" 42\t"), 42);
  EXPECT_EQ(parseInt("+7"), 7);
  EXPECT_EQ(parseInt("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  // 9223372036854775808 is one above the int64 maximum and is refused here, where crtStrtol would
  // saturate.
  for (std::string_view bad : {"", "4 2", "1.0", "9223372036854775808", "0x10", "+-1"}) {
    EXPECT_FALSE(parseInt(bad).has_value()) << bad;
  }
}

TEST(Numbers, DoubleToTextReadsBackExactly) {
  for (double v : {0.1, 1.0 / 3.0, -2.5, 1e-300, 123456789.125, 5e-324}) {
    const std::string text = doubleToText(v);
    EXPECT_EQ(text.find(','), std::string::npos);
    EXPECT_EQ(crtAtof(text), v) << text;
  }
  EXPECT_EQ(doubleToText(0.1), "0.1");
  EXPECT_EQ(doubleToText(100.0), "100");
}

}  // namespace
}  // namespace platform::text
