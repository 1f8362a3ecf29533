// Where the formatter's rules and the C library agree (at most twelve significant digits,
// flags 1, no exact halves), their texts must be the same for any value.

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtFormatter.h"
#include "format/engine/tests/FrtTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Rounds tried per test. The float test skips some of them, so it also checks how many were really
// compared.
constexpr int kRounds = 20000;

// The single reference has code 0, so the value comes from host_.values[0], which the caller must
// set first. A failure here is recorded with the format text but does not end the test.
std::string Formatted(FrtFormatter& formatter, const std::string& text) {
  FrtFormatString string;
  string.SetText(text);
  string.AddVariable({0, 0, 0, 0, kFrtScaleValue});
  char buffer[512];
  EXPECT_EQ(formatter.Format(&string, buffer, sizeof buffer), kFrtOk) << text;
  return buffer;
}

// The two overloads differ in what they pass through the variable arguments. The value's type must
// fit the conversion in text, double for e, f and g and int for the integer conversions, or the C
// call is undefined.
std::string CFormatted(const std::string& text, double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, text.c_str(), value);
  return buffer;
}

std::string CFormatted(const std::string& text, int value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, text.c_str(), value);
  return buffer;
}

// Reads what follows the e, sign included: "1.50e-05" gives -5.
int DecimalExponent(const std::string& exponentialText) {
  return std::stoi(exponentialText.substr(exponentialText.find('e') + 1));
}

// Whether rounding magnitude to keptDigits significant digits (or, for f, to keptDigits
// decimals) drops exactly one half: there the C library rounds to even, the formatter up.
bool DropsExactHalf(double magnitude, char conversion, int keptDigits) {
  char text[512];
  std::string dropped;
  if (conversion == 'f') {
    // Forty digits beyond the kept ones are printed, so the dropped part can be judged as text.
    // For 2.5 with no decimals it is a 5 followed by zeros, an exact half.
    std::snprintf(text, sizeof text, "%.*f", keptDigits + 40, magnitude);
    const std::string fixed(text);
    dropped = fixed.substr(fixed.find('.') + 1 + keptDigits);
  } else {
    std::snprintf(text, sizeof text, "%.*e", keptDigits + 40, magnitude);
    std::string digits(text, std::string(text).find('e'));
    // Removing the point makes digit positions equal to significant digits: 1.25 becomes
    // "125000...", and with two digits kept the dropped part starts at the 5.
    digits.erase(1, 1);
    dropped = digits.substr(keptDigits);
  }
  return dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string::npos;
}

// Each flag is drawn with a chance of one in four. The caller forbids # where the two sides treat
// it differently.
std::string RandomFlags(std::mt19937_64& random, bool alternateAllowed) {
  std::string flags;
  for (const char flag : std::string(alternateAllowed ? "-+ 0#" : "-+ 0"))
    if (random() % 4 == 0) flags += flag;
  return flags;
}

class FrtFormatterDifferential : public ::testing::Test {
 protected:
  // The format has to be bound before the first call. host_ is declared ahead of formatter_
  // because the formatter is constructed with it.
  void SetUp() override { formatter_.Bind(&format_); }
  FrtFormat format_;
  FrtTestHost host_;
  FrtFormatter formatter_{host_};
};

TEST_F(FrtFormatterDifferential, FloatsAgreeWithTheCLibrary) {
  // The fixed seed gives the same sequence on each run, so a reported mismatch can be reproduced.
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  int compared = 0;
  for (int round = 0; round < kRounds; ++round) {
    const char conversion = "efgE"[random() % 4];
    // Exponents run from -12 to 15, which takes g through both of its styles.
    const int exponent = static_cast<int>(random() % 28) - 12;
    const double magnitude = mantissa(random) * std::pow(10.0, exponent);
    const double value = random() % 2 ? -magnitude : magnitude;
    const bool g = conversion == 'g';
    // For g the precision counts all significant digits, so 12 is the limit; e has one more digit
    // before the point, so its limit is 11.
    const int precision = static_cast<int>(random() % (g ? 13 : 12));
    // Fixed style keeps at most seventeen digits; beyond, the formatter writes zeros.
    if (conversion == 'f' && exponent + 1 + precision > 17) continue;
    // C takes a g precision of 0 as 1, and the checks below must count digits the same way.
    const int effectivePrecision = g && precision == 0 ? 1 : precision;
    // g chooses its style before rounding; the C library after it.
    if (g) {
      char rounded[64], exact[64];
      std::snprintf(rounded, sizeof rounded, "%.*e", effectivePrecision - 1, magnitude);
      std::snprintf(exact, sizeof exact, "%.20e", magnitude);
      // An example is 999999.5 with six digits: its exact exponent is 5, but rounding makes it
      // 1.00000e+06. The C library then writes 1e+06 and the formatter 1000000, so such values are
      // left out.
      if (DecimalExponent(rounded) != DecimalExponent(exact)) continue;
    }
    // DropsExactHalf wants decimals for f and significant digits otherwise, and e shows one digit
    // more than its precision.
    const int keptDigits = conversion == 'f' ? precision : g ? effectivePrecision : precision + 1;
    if (DropsExactHalf(magnitude, conversion == 'f' ? 'f' : 'e', keptDigits)) continue;
    // A value that rounds to a bare zero is written without its sign.
    char bare[512];
    std::snprintf(bare, sizeof bare, (std::string("%.*") + conversion).c_str(), precision, magnitude);
    // With %.0f, -0.2 gives "-0" in C and "0" from the formatter. Results with decimals, such as
    // "-0.00", keep their sign on both sides and are compared.
    if (std::string(bare) == "0") continue;
    // Where no decimals can follow, C's # flag still keeps the point, while the formatter drops
    // it, so the flag is not drawn for these texts.
    const bool pointAlwaysDropped = (conversion == 'f' && precision == 0) || (g && effectivePrecision == 1);
    const std::string text = "%" + RandomFlags(random, !pointAlwaysDropped) + std::to_string(random() % 25) + "." +
                             std::to_string(precision) + conversion;
    host_.values = {Num(value)};
    ASSERT_EQ(Formatted(formatter_, text), CFormatted(text, value)) << text << " of " << value;
    ++compared;
  }
  // Without this check, skip conditions that grew too wide would let the test pass with next to
  // nothing compared.
  EXPECT_GT(compared, kRounds / 2);
}

TEST_F(FrtFormatterDifferential, IntegersAgreeWithTheCLibrary) {
  std::mt19937_64 random(1213);
  for (int round = 0; round < kRounds; ++round) {
    const char conversion = "dixo"[random() % 4];
    const int bits = static_cast<int>(random() % 32);
    // Drawing the number of bits first spreads the values over all sizes, including zero. The
    // magnitude stays below 2 to the power 31, so its negative fits an int as well.
    const int value = static_cast<int>(static_cast<std::int64_t>(random() % (1ull << bits)) * (random() % 2 ? -1 : 1));
    std::string text = "%" + RandomFlags(random, true) + std::to_string(random() % 16);
    // Half of the texts carry no precision, because a given precision changes how the 0 flag and
    // the value zero are written.
    if (random() % 2) text += "." + std::to_string(random() % 12);
    text += conversion;
    host_.values = {Num(value)};
    ASSERT_EQ(Formatted(formatter_, text), CFormatted(text, value)) << text << " of " << value;
  }
}

}  // namespace
