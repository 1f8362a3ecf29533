#include "platform/text/Numbers.h"

#include <charconv>
#include <cstring>
#include <climits>
#include <cmath>
#include <locale.h>
#include <stdlib.h>
#include <string>

namespace platform::text {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipBlanks(std::string_view s, std::size_t pos) {
  while (pos < s.size() && isBlank(s[pos])) ++pos;
  return pos;
}

bool isExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// The decimal number at pos in the run-time's form: digits, an optional fraction and an
// optional exponent (only when digits follow it) introduced by E or, as Fortran writes
// it and the run-time accepts it, by D. No hexadecimal, no inf or nan. Returns
// the end of the longest such prefix, or pos when there is no number.
std::size_t scanDecimal(std::string_view s, std::size_t pos) {
  std::size_t p = pos;
  std::size_t digits = 0;
  while (p < s.size() && isDigit(s[p])) ++p, ++digits;
  if (p < s.size() && s[p] == '.') {
    ++p;
    while (p < s.size() && isDigit(s[p])) ++p, ++digits;
  }
  if (digits == 0) return pos;
  if (p < s.size() && isExponentLetter(s[p])) {
    std::size_t e = p + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    if (e < s.size() && isDigit(s[e])) {
      while (e < s.size() && isDigit(s[e])) ++e;
      p = e;
    }
  }
  return p;
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

double crtStrtod(std::string_view s, std::size_t* consumed) {
  std::size_t pos = skipBlanks(s, 0);
  bool negative = false;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
  const std::size_t end = scanDecimal(s, pos);
  if (end == pos) {
    if (consumed) *consumed = 0;
    return 0.0;
  }
  // A copy with the exponent letter as 'e' (Fortran's D too); short numbers stay on the stack.
  const std::size_t length = end - pos;
  char shortNumber[64];
  std::string longNumber;
  char* number = shortNumber;
  if (length < sizeof shortNumber) {
    std::memcpy(shortNumber, s.data() + pos, length);
    shortNumber[length] = '\0';
  } else {
    longNumber.assign(s.substr(pos, length));
    number = longNumber.data();
  }
  for (std::size_t i = 0; i < length; ++i) {
    if (isExponentLetter(number[i])) {
      number[i] = 'e';
      break;
    }
  }
  double value = 0.0;
  const auto ec = std::from_chars(number, number + length, value, std::chars_format::general).ec;
  if (ec == std::errc::result_out_of_range) {
    // strtod's answer for a value beyond the range: HUGE_VAL, or zero or the nearest
    // subnormal. Read in the "C" locale, so the process locale plays no part.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    value = strtod_l(number, nullptr, cLocale);
  }
  if (consumed) *consumed = end;
  return negative ? -value : value;
}

double crtAtof(std::string_view s) { return crtStrtod(s, nullptr); }

long crtStrtol(std::string_view s, std::size_t* consumed, int base) {
  std::size_t pos = skipBlanks(s, 0);
  bool negative = false;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
  if ((base == 0 || base == 16) && pos + 2 < s.size() && s[pos] == '0' && (s[pos + 1] == 'x' || s[pos + 1] == 'X') &&
      digitValue(s[pos + 2]) < 16) {
    pos += 2;
    base = 16;
  } else if (base == 0) {
    base = (pos < s.size() && s[pos] == '0') ? 8 : 10;
  }
  if (base < 2 || base > 36) {
    if (consumed) *consumed = 0;
    return 0;
  }
  const std::size_t start = pos;
  // Accumulate the magnitude as unsigned so that LONG_MIN itself is reachable.
  const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
  unsigned long magnitude = 0;
  bool overflow = false;
  while (pos < s.size() && digitValue(s[pos]) < base) {
    const unsigned long digit = static_cast<unsigned long>(digitValue(s[pos]));
    if (magnitude > (limit - digit) / static_cast<unsigned long>(base)) overflow = true;
    if (!overflow) magnitude = magnitude * static_cast<unsigned long>(base) + digit;
    ++pos;
  }
  if (pos == start) {
    if (consumed) *consumed = 0;
    return 0;
  }
  if (consumed) *consumed = pos;
  if (overflow) return negative ? LONG_MIN : LONG_MAX;
  if (negative) return magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude);
  return static_cast<long>(magnitude);
}

long crtAtol(std::string_view s) { return crtStrtol(s, nullptr, 10); }

std::optional<double> parseDouble(std::string_view s) {
  std::size_t consumed = 0;
  const double value = crtStrtod(s, &consumed);
  if (consumed == 0 || skipBlanks(s, consumed) != s.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parseInt(std::string_view s) {
  std::size_t pos = skipBlanks(s, 0);
  std::size_t end = s.size();
  while (end > pos && isBlank(s[end - 1])) --end;
  if (pos < end && s[pos] == '+') {
    ++pos;
    if (pos == end || !isDigit(s[pos])) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(s.data() + pos, s.data() + end, value, 10);
  if (ec != std::errc() || ptr != s.data() + end || pos == end) return std::nullopt;
  return value;
}

std::string doubleToText(double value) {
  char buffer[64];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

}  // namespace platform::text
