#include "platform/text/FloatDigits.h"

#include "platform/text/FixedDigits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform::text {
namespace {

// A positive value as significant digits d0 d1 d2 ... and the power of ten of d0.
struct Decimal {
  std::string digits;  // no leading zero; "0" for zero
  int exponent = 0;

  char digitAt(long index) const {
    return index >= 0 && index < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
  }
};

// How many digits after the decimal point the exact value of v has. v = m * 2^e with m
// odd has -e of them when e < 0 (each halving adds one), none otherwise.
int exactFractionDigits(double v) {
  int binaryExponent = 0;
  const double fraction = std::frexp(v, &binaryExponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  int e = binaryExponent - 64;
  if (mantissa == 0) return 0;
  while ((mantissa & 1u) == 0) {
    mantissa >>= 1;
    ++e;
  }
  return e < 0 ? -e : 0;
}

// The exact decimal expansion. glibc prints exact digits when asked for at least as many
// as the value has, so nothing is rounded here; the radix character (which LC_NUMERIC
// may change) is skipped rather than parsed.
Decimal exactDecimal(double v) {
  Decimal d;
  if (v == 0.0) {
    d.digits = "0";
    return d;
  }
  const int magnitude = static_cast<int>(std::floor(std::log10(v)));
  const int precision = exactFractionDigits(v) + (magnitude > 0 ? magnitude : 0) + 2;
  std::string buffer(static_cast<std::size_t>(precision) + 32, '\0');
  const int written = std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, v);
  buffer.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  const std::size_t e = buffer.find_last_of("eE");
  for (std::size_t i = 0; i < e; ++i) {
    if (buffer[i] >= '0' && buffer[i] <= '9') d.digits += buffer[i];
  }
  d.exponent = std::atoi(buffer.c_str() + e + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `keep` significant digits, rounding the magnitude half away from zero: on the
// exact expansion that is simply "up when the first dropped digit is 5 or more".
Decimal roundTo(const Decimal& d, long keep) {
  if (d.digits == "0" || keep >= static_cast<long>(d.digits.size())) return d;
  Decimal r;
  if (keep < 0 || (keep == 0 && d.digits[0] < '5')) {
    r.digits = "0";
    return r;
  }
  if (keep == 0) {
    r.digits = "1";
    r.exponent = d.exponent + 1;
    return r;
  }
  r.digits = d.digits.substr(0, static_cast<std::size_t>(keep));
  r.exponent = d.exponent;
  if (d.digits[static_cast<std::size_t>(keep)] >= '5') {
    long i = keep - 1;
    while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9') r.digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      r.digits.insert(r.digits.begin(), '1');
      r.digits.pop_back();
      ++r.exponent;
    } else {
      ++r.digits[static_cast<std::size_t>(i)];
    }
  }
  while (r.digits.size() > 1 && r.digits.back() == '0') r.digits.pop_back();
  if (r.digits == "0") r.exponent = 0;
  return r;
}

std::string fixedBody(const Decimal& exact, int precision, bool alternate) {
  const Decimal d = roundTo(exact, static_cast<long>(exact.exponent) + 1 + precision);
  const bool zero = d.digits == "0";
  std::string out;
  if (zero || d.exponent < 0) {
    out = "0";
  } else {
    for (long i = 0; i <= d.exponent; ++i) out += d.digitAt(i);
  }
  if (precision > 0 || alternate) out += '.';
  for (int i = 1; i <= precision; ++i) out += zero ? '0' : d.digitAt(static_cast<long>(d.exponent) + i);
  return out;
}

std::string exponentText(int exponent, bool upper) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%c%c%03d", upper ? 'E' : 'e', exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  return buffer;
}

std::string scientificBody(const Decimal& exact, int precision, bool alternate, bool upper) {
  const Decimal d = roundTo(exact, precision + 1);
  std::string out(1, d.digitAt(0));
  if (precision > 0 || alternate) out += '.';
  for (int i = 1; i <= precision; ++i) out += d.digitAt(i);
  return out + exponentText(d.exponent, upper);
}

void stripTrailingZeros(std::string& mantissa) {
  if (mantissa.find('.') == std::string::npos) return;
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
}

std::string generalBody(const Decimal& exact, int precision, bool alternate, bool upper) {
  const int significant = precision == 0 ? 1 : precision;
  const Decimal rounded = roundTo(exact, significant);
  const int x = rounded.digits == "0" ? 0 : rounded.exponent;
  if (x >= -4 && x < significant) {
    std::string out = fixedBody(exact, significant - 1 - x, alternate);
    if (!alternate) stripTrailingZeros(out);
    return out;
  }
  std::string out = scientificBody(exact, significant - 1, alternate, upper);
  if (!alternate) {
    const std::size_t e = out.find_first_of("eE");
    std::string mantissa = out.substr(0, e);
    stripTrailingZeros(mantissa);
    out = mantissa + out.substr(e);
  }
  return out;
}

}  // namespace

FloatText formatFloat(double value, const FloatStyle& style) {
  if (style.conversion == 'f' || style.conversion == 'F') {
    const int precision = style.precision < 0 ? 6 : style.precision;
    FixedDigits digits;
    if (digits.set(std::fabs(value), precision)) {
      FloatText text;
      text.negative = std::signbit(value);
      text.body.resize(digits.length());
      digits.write(text.body.data());
      if (precision == 0 && style.alternate) text.body += '.';
      return text;
    }
  }
  return formatFloatExact(value, style);
}

FloatText formatFloatExact(double value, const FloatStyle& style) {
  FloatText text;
  text.negative = std::signbit(value);
  const bool upper = style.conversion == 'E' || style.conversion == 'G' || style.conversion == 'F';
  if (!std::isfinite(value)) {
    text.finite = false;
    text.body = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    return text;
  }
  const int precision = style.precision < 0 ? 6 : style.precision;
  const Decimal exact = exactDecimal(std::fabs(value));
  switch (style.conversion) {
    case 'e':
    case 'E': text.body = scientificBody(exact, precision, style.alternate, upper); break;
    case 'g':
    case 'G': text.body = generalBody(exact, precision, style.alternate, upper); break;
    default: text.body = fixedBody(exact, precision, style.alternate); break;
  }
  return text;
}

}  // namespace platform::text
