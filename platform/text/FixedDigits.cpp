#include "platform/text/FixedDigits.h"

#include <cmath>

namespace platform::text {
namespace {

constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::uint64_t kPowers[] = {1,
                                     10,
                                     100,
                                     1000,
                                     10000,
                                     100000,
                                     1000000,
                                     10000000,
                                     100000000,
                                     1000000000,
                                     10000000000,
                                     100000000000,
                                     1000000000000,
                                     10000000000000,
                                     100000000000000};

// Below 2^45 the scaled product's rounding error is at most 2^-9, far inside the band in
// which the exact error is consulted.
constexpr double kLargestScaled = 35184372088832.0;  // 2^45
constexpr double kHalfBand = 1.0 / 64;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Whether the exact product magnitude * scale, whose rounded value is scaled and whose
// fractional part is fraction (both exact), lies at or above the half.
bool roundsUp(double magnitude, double scale, double scaled, double fraction) {
  if (std::fabs(fraction - 0.5) > kHalfBand) return fraction > 0.5;
  // Near the half the product's own rounding could decide the digit: the fused product gives
  // its exact error, fraction - 0.5 is exact here (both within a factor of two), and the sign
  // of a rounded sum is the sign of the exact one.
  const double error = std::fma(magnitude, scale, -scaled);
  return (fraction - 0.5) + error >= 0.0;
}

// The decimal digits of a value below 2^46: from its bit length, corrected by one comparison.
std::size_t digitCount(std::uint64_t value) {
  if (value == 0) return 1;
  const int bits = 64 - __builtin_clzll(value);
  const auto estimate = static_cast<std::size_t>((bits * 1233) >> 12);
  return estimate + (value >= kPowers[estimate] ? 1 : 0);
}

// Writes value's decimal digits so that they end before end; gives where they start. Values
// that fit 32 bits (nearly all) take the cheaper 32-bit divisions.
template <typename Unsigned>
char* writeDigits(char* end, Unsigned value) {
  while (value >= 100) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (value >= 10) {
    *--end = kDigitPairs[value * 2 + 1];
    *--end = kDigitPairs[value * 2];
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

// Writes units / 10^decimals with its decimals so that they end before end; a constant
// divisor per count of decimals keeps this cheap for writers of many numbers.
template <int decimals>
void writeUnits(std::uint64_t units, char* end) {
  if constexpr (decimals > 0) {
    auto part = static_cast<std::uint32_t>(units % kPowers[decimals]);
    int left = decimals;
    for (; left >= 2; left -= 2) {
      const auto pair = static_cast<std::size_t>(part % 100) * 2;
      part /= 100;
      *--end = kDigitPairs[pair + 1];
      *--end = kDigitPairs[pair];
    }
    if (left > 0) *--end = static_cast<char>('0' + part);
    *--end = '.';
  }
  const std::uint64_t whole = units / kPowers[decimals];
  if (whole <= 0xFFFFFFFFu)
    writeDigits(end, static_cast<std::uint32_t>(whole));
  else
    writeDigits(end, whole);
}

}  // namespace

bool FixedDigits::set(double magnitude, int decimals) {
  units_ = 0;
  length_ = 0;
  if (decimals < 0 || decimals > 9 || !(magnitude >= 0.0)) return false;
  const double scale = kScales[decimals];
  const double scaled = magnitude * scale;
  if (!(scaled < kLargestScaled)) return false;
  // Truncation is the floor of a value that is not negative; both conversions are exact here.
  const auto whole = static_cast<std::int64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);
  units_ = static_cast<std::uint64_t>(whole) + (roundsUp(magnitude, scale, scaled, fraction) ? 1 : 0);
  decimals_ = decimals;
  const std::size_t digits = digitCount(units_);
  const auto places = static_cast<std::size_t>(decimals);
  // At least one whole digit ("0.063"); a point only with decimals.
  length_ = (digits > places ? digits : places + 1) + (places > 0 ? 1 : 0);
  return true;
}

void FixedDigits::write(char* out) const {
  if (length_ == 0) return;
  char* const end = out + length_;
  switch (decimals_) {
    case 0: writeUnits<0>(units_, end); break;
    case 1: writeUnits<1>(units_, end); break;
    case 2: writeUnits<2>(units_, end); break;
    case 3: writeUnits<3>(units_, end); break;
    case 4: writeUnits<4>(units_, end); break;
    case 5: writeUnits<5>(units_, end); break;
    case 6: writeUnits<6>(units_, end); break;
    case 7: writeUnits<7>(units_, end); break;
    case 8: writeUnits<8>(units_, end); break;
    default: writeUnits<9>(units_, end); break;
  }
}

}  // namespace platform::text
