/*
 * Compares FixedDigits, a quick path that may decline, with formatFloatExact. The helpers fast and
 * exact turn both results into strings, which the tests compare for chosen values, for decimal
 * halves with their neighbours and for random values. Where the quick path declines, the random
 * test skips the comparison; the loop over halves does not, so a refusal there fails.
 */
#include "platform/text/FixedDigits.h"
#include "platform/text/FloatDigits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace platform::text {
namespace {

// The fast digits, or "-" when they do not apply.
std::string fast(double magnitude, int decimals) {
  FixedDigits digits;
  // A refusal must also leave the length at 0; otherwise the text returned here matches no
  // expectation.
  if (!digits.set(magnitude, decimals)) return digits.length() == 0 ? "-" : "length without digits";
  // Bytes around the digits must stay as they were.
  std::string out(FixedDigits::kLongest + 2, '#');
  // Starting at index 1 leaves a '#' on either side of the digits to reveal a stray write.
  digits.write(out.data() + 1);
  if (out.front() != '#' || out[digits.length() + 1] != '#') return "written outside";
  // isZero describes the rounded digits, not the magnitude: 1e-300 at three decimals is 0.000 and
  // counts as zero.
  if (digits.isZero() != (out.find_first_of("123456789") == std::string::npos)) return "wrong zero";
  return out.substr(1, digits.length());
}

// The digits from the exact decimal expansion.
std::string exact(double magnitude, int decimals) { return formatFloatExact(magnitude, FloatStyle{'f', decimals, false}).body; }

TEST(FixedDigits, ExactHalvesAndTheirNeighboursRoundAsTheExactExpansion) {
  struct Case {
    double magnitude;
    int decimals;
    const char* text;
  };
  // Two neighbours mark the limit at three decimals: 35184372088.831 scales to just below 2^45 =
  // 35184372088832 and is accepted, while 35184372088.832 reaches it and is refused.
  const Case cases[] = {
      {0.0, 3, "0.000"},
      {0.0625, 3, "0.063"},  // an exact half of the third decimal: away from zero
      {0.1875, 3, "0.188"},
      {2.5, 0, "3"},
      {0.125, 2, "0.13"},
      {1234.5675, 3, "1234.568"},
      {2.675, 2, "2.67"},  // below the half in binary
      {1.005, 2, "1.00"},
      {9.995, 2, "9.99"},
      {99.995, 2, "100.00"},
      {353.2365, 3, "353.236"},
      {999999999.9995, 3, "1000000000.000"},
      {0.49999999999999994, 0, "0"},
      {4503599627370.4995, 3, "-"},  // scaled beyond 2^45
      {1e9, 3, "1000000000.000"},
      {35184372088.831, 3, "35184372088.831"},
      {35184372088.832, 3, "-"},
      {123.456789012, 9, "123.456789012"},
      {1e-300, 3, "0.000"},
      {5e-324, 9, "0.000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fast(c.magnitude, c.decimals), c.text) << c.magnitude << " with " << c.decimals;
    if (std::string(c.text) != "-") {
      EXPECT_EQ(exact(c.magnitude, c.decimals), c.text) << c.magnitude;
    }
  }
  // Exact halves of every decimal count, and the doubles next to them.
  for (int decimals = 0; decimals <= 9; ++decimals) {
    for (long units = 0; units < 4000; units += 7) {
      // Division rounds, so this is often only the double nearest to a decimal half: 7.5 / 100 is
      // 0.075, which binary cannot hold. The exact expansion settles which way it goes.
      const double half = (static_cast<double>(units) + 0.5) / std::pow(10.0, decimals);
      for (const double value : {std::nextafter(half, 0.0), half, std::nextafter(half, 1e300)})
        ASSERT_EQ(fast(value, decimals), exact(value, decimals)) << value << " with " << decimals;
    }
  }
}

// The caller has to strip the sign first, and decimals may run from 0 to 9.
TEST(FixedDigits, RefusesWhatItCannotDecideExactly) {
  const double refused[] = {-1.0, -0.0625, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), 1e300};
  for (const double value : refused) EXPECT_EQ(fast(value, 3), "-") << value;
  EXPECT_EQ(fast(1.0, -1), "-");
  EXPECT_EQ(fast(1.0, 10), "-");
}

TEST(FixedDigits, AgreesWithTheExactExpansionOverASpreadOfValues) {
  // The fixed seed lets a failing value come up again on the next run.
  std::mt19937_64 random(20261214);
  std::uniform_real_distribution<double> mantissa(0.0, 1.0);
  std::uniform_int_distribution<int> exponent(-12, 13);
  std::uniform_int_distribution<int> decimals(0, 9);
  for (int i = 0; i < 50000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    const int places = decimals(random);
    const std::string digits = fast(value, places);
    if (digits != "-") {
      ASSERT_EQ(digits, exact(value, places)) << value << " with " << places;
    }
    // The quantised values raw receivers give (multiples of 2^-k) hit exact halves often.
    const double quantised = std::ldexp(std::floor(std::ldexp(value, 16)), -16);
    // quantised is value cut down to a multiple of 2^-16: 0.1 becomes 6553 / 65536. Such values
    // can be true halves, as 0.0625 is at three decimals.
    const std::string quantisedDigits = fast(quantised, 3);
    if (quantisedDigits != "-") {
      ASSERT_EQ(quantisedDigits, exact(quantised, 3)) << quantised;
    }
  }
}

}  // namespace
}  // namespace platform::text
