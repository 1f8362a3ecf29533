/*
 * Formats a double in %g style through formatFloat, then adds the decimal point and minus sign its
 * body lacks.
 */
#include "platform/text/Gcvt.h"

#include "platform/text/FloatDigits.h"

namespace platform::text {

std::string crtGcvt(double value, int digits) {
  FloatText text = formatFloat(value, FloatStyle{'g', digits, false});
  std::string body = text.body;
  if (text.finite) {
    const auto exponent = body.find_first_of("eE");
    const auto mantissaEnd = exponent == std::string::npos ? body.size() : exponent;
    // The point goes before an exponent: 1e10 with 5 digits gives "1e+010", then "1.e+010".
    if (body.find('.') == std::string::npos || body.find('.') > mantissaEnd) body.insert(mantissaEnd, ".");
  }
  return text.negative ? "-" + body : body;
}

}  // namespace platform::text
