/*
 * Holds crtFormat and crtVFormat to fixed expected texts, above all where rounding, exponent width
 * and zero padding differ from other printf implementations. Tables of doubles run through
 * expectAll, which formats each value with formatUnchecked. That helper also takes the odd
 * formats, while ordinary ones call crtFormat directly.
 */
#include "platform/text/CrtFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdarg>
#include <string>

namespace platform::text {
namespace {

// Without the printf attribute, so that conversions the compiler would reject can be fed in.
std::string formatUnchecked(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = crtVFormat(format, args);
  va_end(args);
  return out;
}

struct DoubleCase {
  const char* format;
  double value;
  const char* expected;
};

// Each format in the table must consume exactly one double, since that is all the call passes.
template <std::size_t N>
void expectAll(const DoubleCase (&cases)[N]) {
  for (const DoubleCase& c : cases) {
    EXPECT_EQ(formatUnchecked(c.format, c.value), c.expected) << c.format << " of " << c.value;
  }
}

// The exact binary value decides. 0.125 is a true half at two decimals and gives 0.13, where
// rounding halves to even would give 0.12; 2.675 is stored slightly below the half and gives 2.67.
TEST(CrtFormat, ExactHalvesRoundAwayFromZero) {
  const DoubleCase cases[] = {
      {"%.0f", 0.5, "1"}, {"%.0f", 1.5, "2"}, {"%.0f", 2.5, "3"},
      {"%.0f", -2.5, "-3"}, {"%.0f", 9.5, "10"},
      {"%.0f", 0.49999999999999994, "0"}, {"%.2f", 0.125, "0.13"},
      {"%.1f", 0.25, "0.3"}, {"%+.1f", 2.25, "+2.3"},
      // below the half in binary, whatever the decimal text suggests
      {"%.2f", 2.675, "2.67"}, {"%.2f", 1.005, "1.00"},
      {"%.1f", 0.35, "0.3"}, {"%.2f", 9.995, "9.99"},
      // above the half
      {"%.2f", 99.995, "100.00"}, {"%.3f", 1234.5675, "1234.568"},
      {"% .1f", 0.05, " 0.1"}, {"%.0e", 25.0, "3e+001"},
      {"%.1g", 2.5, "3"}, {"%.1g", 0.25, "0.3"}};
  expectAll(cases);
}

// Shorter exponents are filled with zeros, so 1e-12 prints as 1e-012. Rounding can also raise the
// exponent: 9.999 at two decimals becomes 1.00e+001.
TEST(CrtFormat, ExponentsHaveThreeDigits) {
  const DoubleCase cases[] = {
      {"%e", 12345.678, "1.234568e+004"}, {"%E", 0.0, "0.000000E+000"},
      {"%.3e", 1e-300, "1.000e-300"}, {"%.2e", -9.999, "-1.00e+001"},
      {"%g", 1e-12, "1e-012"}, {"%g", 1.5e20, "1.5e+020"},
      {"%G", 1e6, "1E+006"}, {"%g", 0.00001, "1e-005"},
      {"%12.4e", 5.0, " 5.0000e+000"}};
  expectAll(cases);
}

// With %g the exponent after rounding picks the layout: 999999.5 rounds to 1e+006 at six digits,
// while 100000 stays fixed. An infinity is padded with blanks even under the zero flag.
TEST(CrtFormat, FixedAndGeneralLayout) {
  const DoubleCase cases[] = {
      {"%f", 1.0, "1.000000"}, {"%6.2f", 3.14159, "  3.14"},
      {"%05.2f", 1.5, "01.50"}, {"%08.2f", -1.5, "-0001.50"},
      {"%-8.2f|", 1.5, "1.50    |"}, {"%14.4lf", -1234.56789, "    -1234.5679"},
      {"%#.0f", 3.0, "3."}, {"%f", -0.0, "-0.000000"},
      {"%f", 1e20, "100000000000000000000.000000"},
      {"%.3f", 0.0004, "0.000"}, {"%.3f", 0.0005, "0.001"},
      {"%g", 1234.5, "1234.5"}, {"%g", 0.1, "0.1"},
      {"%g", 2.0, "2"}, {"%g", 100000.0, "100000"},
      {"%g", 0.0001, "0.0001"}, {"%g", 0.0, "0"},
      {"%#g", 1.0, "1.00000"}, {"%.10g", 0.1, "0.1"},
      {"%g", 999999.5, "1e+006"}, {"%f", HUGE_VAL, "inf"},
      {"%06.1f", -HUGE_VAL, "  -inf"}};
  expectAll(cases);
}

// Standard C leaves the zero flag undefined for strings and characters; here zeros fill the left
// side. A minus flag overrides it, and blanks then fill the right.
TEST(CrtFormat, ZeroFlagPadsStringsAndCharacters) {
  EXPECT_EQ(formatUnchecked("%08s", "12"), "00000012");
  EXPECT_EQ(formatUnchecked("11%04i+%08s ", 7, "1234"), "110007+00001234 ");
  EXPECT_EQ(formatUnchecked("%-08s|", "12"), "12      |");
  EXPECT_EQ(formatUnchecked("%8s|%-6.6s|", "ab", "abcdefgh"), "      ab|abcdef|");
  EXPECT_EQ(formatUnchecked("%-20.20s|", "x"), "x                   |");
  EXPECT_EQ(formatUnchecked("%03c", 'x'), "00x");
  EXPECT_EQ(formatUnchecked("%s", static_cast<const char*>(nullptr)), "(null)");
}

// Precision sets the least number of digits and width pads the result, so 5 under %3.2ld is 05
// behind one blank. Length modifiers cut the value: 65537 as a short and 257 as an unsigned char
// both print 1.
TEST(CrtFormat, IntegersFollowPrintf) {
  EXPECT_EQ(crtFormat("%d|%5d|%-5d|%05d|%+d", -42, 42, 42, 42, 42), "-42|   42|42   |00042|+42");
  EXPECT_EQ(crtFormat("%2.2ld|%3.2ld|%4.4ld", 5L, 5L, 5L), "05| 05|0005");
  EXPECT_EQ(crtFormat("%x|%08X|%#x|%o", 255u, 0xABCDEFu, 255u, 8u), "ff|00ABCDEF|0xff|10");
  EXPECT_EQ(crtFormat("%u|%hd|%hhu", UINT_MAX, 65537, 257), "4294967295|1|1");
  EXPECT_EQ(crtFormat("%lld|%zu", LLONG_MIN, static_cast<std::size_t>(7)), "-9223372036854775808|7");
  EXPECT_EQ(formatUnchecked("%I64d|%I32u", -5LL, 6u), "-5|6");
}

// A star takes its number from the arguments ahead of the value. An unknown conversion is copied
// out and consumes no argument, so in "%y|%d" the 3 still reaches %d.
TEST(CrtFormat, StarsPercentsPointersAndUnknownConversions) {
  EXPECT_EQ(crtFormat("%*d|%-*d|%.*f", 4, 7, 3, 7, 2, 0.125), "   7|7  |0.13");
  EXPECT_EQ(crtFormat("100%%"), "100%");
  EXPECT_EQ(crtFormat("%p", reinterpret_cast<void*>(0xBEEF)), "000000000000BEEF");
  EXPECT_EQ(formatUnchecked("%y|%d", 3), "%y|3");
  EXPECT_EQ(formatUnchecked("ends in %"), "ends in %");
  // an absurd width from a damaged format is capped, not overflowed
  EXPECT_EQ(formatUnchecked("%99999999999999d", 1).size(), std::size_t{1} << 20);
}

// Both %ls and %S take a wide string here.
TEST(CrtFormat, WideStringsBecomeGbk) {
  EXPECT_EQ(formatUnchecked("%ls|%S", L"点", L"ab"), "\xB5\xE3|ab");
}

}  // namespace
}  // namespace platform::text
