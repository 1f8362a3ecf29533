#pragma once
// _gcvt of the Windows run-time: digits significant digits in the shorter of fixed and
// exponent notation, trailing zeros dropped, a whole number keeps its point ("100.",
// "2147483647."), exponents have three digits ("1.5e-010"). The locale is never consulted.

#include <string>

namespace platform::text {

std::string crtGcvt(double value, int digits);

}  // namespace platform::text
