#pragma once
// The digits of a floating-point conversion (%f %e %g and their capitals) as the Windows
// run-time lays them out, without sign and field width: rounded from the exact binary
// value, exact halves away from zero, exponents of at least three digits.

#include <string>

namespace platform::text {

struct FloatStyle {
  char conversion = 'f';  // f F e E g G
  int precision = -1;     // -1: the default of 6
  bool alternate = false; // the # flag
};

struct FloatText {
  bool negative = false;
  bool finite = true;
  std::string body;  // digits, point and exponent
};

FloatText formatFloat(double value, const FloatStyle& style);
// The same from the exact decimal expansion of the value, for every value and style:
// formatFloat's own path where its faster fixed-point digits do not apply.
FloatText formatFloatExact(double value, const FloatStyle& style);

}  // namespace platform::text
