/*
 * Reads typed text into a double or into 32 integer bits and reports in fit whether the whole text
 * was one number in range. Both readers trim blanks first, and signed input then has its sign
 * moved to the front. Value and fit are separate, so a caller still gets a usable value from text
 * it must reject.
 */
#include "Nvx/Dll/controls/NvxEditNumberText.h"

#include "platform/text/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

bool isSign(char c) { return c == '+' || c == '-'; }
bool isExponentLetter(char c) { return c == 'e' || c == 'E'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

CString trimmed(const CString& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// A sign at i that belongs to an exponent: right after an exponent letter that follows
// a digit or the decimal point.
bool isExponentSign(const CString& text, std::size_t i) {
  // In "1e-5" the sign at 2 follows 'e' and a digit, so it stays in place.
  return i >= 2 && isExponentLetter(text[i - 1]) && (std::isdigit(static_cast<unsigned char>(text[i - 2])) || text[i - 2] == '.');
}

// Indexed by the type number, so the rows must keep the order of the type enumeration, and their
// count must match the limit in NvxEditIntegerTypeKnown.
const NvxEditIntegerTypeInfo kIntegerTypes[] = {
    {"%hi", -32768, 32767, false},
    {"%hu", 0, 65535, true},
    {"%li", -2147483648LL, 2147483647, false},
    {"%lu", 0, 4294967295LL, true},
    {"%i", -2147483648LL, 2147483647, false},
    {"%u", 0, 4294967295LL, true},
};

}  // namespace

CString NvxEditMoveSignToFront(const CString& text) {
  if (text.size() <= 1) return text;
  char sign = 0;
  CString rest;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isSign(c) && !isExponentSign(text, i)) {
      // The first sign wins and later ones are dropped: "5-" becomes "-5", "+5-" becomes "+5", and
      // "1e-5-" becomes "-1e-5".
      if (!sign) sign = c;
      continue;
    }
    rest += c;
  }
  return sign ? CString(1, sign) + rest : rest;
}

NvxEditDoubleText NvxEditReadDouble(const CString& text) {
  const CString number = NvxEditMoveSignToFront(trimmed(text));
  NvxEditDoubleText result;
  if (number.empty()) return result;
  std::size_t used = 0;
  const double value = platform::text::crtStrtod(number, &used);
  // Text left over after the number makes it unfit: "12abc" gives 12 with fit false. An overflow
  // gives 0, also unfit.
  result.fit = used == number.size() && std::isfinite(value);
  result.value = std::isfinite(value) ? value : 0.0;
  return result;
}

const NvxEditIntegerTypeInfo& NvxEditIntegerTypeOf(long type) {
  return NvxEditIntegerTypeKnown(type) ? kIntegerTypes[type] : kIntegerTypes[static_cast<long>(NvxEditIntegerType::Long)];
}

bool NvxEditIntegerTypeKnown(long type) { return type >= 0 && type <= 5; }

NvxEditIntegerText NvxEditReadInteger(const CString& text, bool isUnsigned) {
  // Unsigned text keeps its signs, so "-5" stops at the first character and is unfit.
  const CString number = isUnsigned ? trimmed(text) : NvxEditMoveSignToFront(trimmed(text));
  NvxEditIntegerText result;
  std::size_t i = 0;
  bool negative = false;
  if (!isUnsigned && i < number.size() && isSign(number[i])) negative = number[i++] == '-';
  const std::size_t digitsStart = i;
  // Saturates far above 32 bits, so every overflow is seen.
  std::int64_t magnitude = 0;
  for (; i < number.size() && std::isdigit(static_cast<unsigned char>(number[i])); ++i)
    magnitude = std::min<std::int64_t>(magnitude * 10 + (number[i] - '0'), std::int64_t{1} << 40);
  const bool digits = i > digitsStart;
  // Empty text and a lone sign in a signed edit count as fitting with value 0, so typing can start
  // with the sign.
  result.fit = i == number.size() && (digits || number.size() <= 1);
  const std::int64_t value = negative ? -magnitude : magnitude;
  const std::int64_t low = isUnsigned ? 0 : std::numeric_limits<std::int32_t>::min();
  const std::int64_t high = isUnsigned ? std::numeric_limits<std::uint32_t>::max() : std::numeric_limits<std::int32_t>::max();
  // 3000000000 is kept as 2147483647 and marked unfit when signed, but fits unchanged when
  // unsigned.
  const std::int64_t kept = std::clamp(value, low, high);
  if (kept != value) result.fit = false;
  result.bits = static_cast<std::uint32_t>(kept);
  result.negativeZero = !isUnsigned && negative && magnitude == 0;
  return result;
}
