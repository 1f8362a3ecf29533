/*
 * Turns the magnitude of a double into decimal text for e, f and g. FrtFloatText takes the exact
 * leading digits from LeadingDigits, works out how many of them the layout keeps, lets Keep round
 * or cut them, and writes the result power by power into a BoundedText. Rounding can move the
 * first digit one power up, so the writing steps use the exponent in KeptDigits and not the one
 * before rounding.
 */
#include "format/engine/FrtFloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxSignificantDigits = 12;
constexpr int kMaxFixedDigits = 17;
// Enough digits after the point for the exact decimal expansion of every double.
constexpr int kExactPrecision = 767;
// The leading digits looked at: every kept digit and the first dropped one.
constexpr int kLeadingDigits = kMaxFixedDigits + 2;

// Refuses characters past capacity_ and remembers that in overflow_, which DropLast does not
// clear.
class BoundedText {
 public:
  BoundedText(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}
  void Put(char c) {
    if (length_ < capacity_) out_[length_++] = c;
    else overflow_ = true;
  }
  void Put(const char* text) {
    while (*text) Put(*text++);
  }
  bool Overflow() const { return overflow_; }
  std::size_t Length() const { return length_; }
  char Last() const { return length_ ? out_[length_ - 1] : '\0'; }
  void DropLast() { --length_; }

 private:
  char* out_;
  std::size_t capacity_;
  std::size_t length_ = 0;
  bool overflow_ = false;
};

// The leading decimal digits of a (> 0), exactly, and the power of ten of the first one.
void LeadingDigits(double a, char (&digits)[kLeadingDigits], int& exponent) {
  char buffer[kExactPrecision + 16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, kExactPrecision);
  // buffer holds d.ddd...e+XX
  digits[0] = buffer[0];
  std::memcpy(digits + 1, buffer + 2, kLeadingDigits - 1);
  const char* e = std::find(buffer, result.ptr, 'e');
  // from_chars accepts no leading plus, so that sign is stepped over; a minus is left for it to
  // read.
  std::from_chars(e + (e[1] == '+' ? 2 : 1), result.ptr, exponent);
}

// Decimal digits kept after rounding; digit i stands for 10^(exponent - i).
struct KeptDigits {
  char digits[kLeadingDigits + 1] = {};
  int count = 0;
  int exponent = 0;

  // Powers outside the kept digits read as '0'. This supplies the zeros after the last computed
  // digit and those between the point and the first digit of a small value.
  char At(int power) const {
    const int index = exponent - power;
    return index >= 0 && index < count ? digits[index] : '0';
  }
};

KeptDigits Keep(const char (&leading)[kLeadingDigits], int exponent, int keep, bool round) {
  KeptDigits kept;
  kept.exponent = exponent;
  kept.count = std::clamp(keep, 0, kLeadingDigits - 1);
  std::memcpy(kept.digits, leading, static_cast<std::size_t>(kept.count));
  // A keep of 0 still rounds: 0.006 under f with precision 2 keeps no digit, sees the 6 and
  // becomes a 1 at 10^-2, so 0.01. With a negative keep the value lies too far below the last
  // place and becomes zeros.
  if (!round || keep < 0 || leading[keep] < '5') return kept;
  int i = kept.count - 1;
  while (i >= 0 && kept.digits[i] == '9') kept.digits[i--] = '0';
  if (i >= 0) {
    ++kept.digits[i];
  } else {
    // The kept digits were all nines: 9.996 at precision 2 goes from 999 to 1000 with the exponent
    // one higher, giving 10.00.
    std::memmove(kept.digits + 1, kept.digits, static_cast<std::size_t>(kept.count));
    kept.digits[0] = '1';
    ++kept.count;
    ++kept.exponent;
  }
  return kept;
}

void PutExponent(BoundedText& text, int exponent, bool upperCase) {
  text.Put(upperCase ? 'E' : 'e');
  text.Put(exponent < 0 ? '-' : '+');
  char digits[8];
  const auto result = std::to_chars(digits, digits + sizeof digits, std::abs(exponent));
  if (result.ptr - digits < 2) text.Put('0');
  for (const char* d = digits; d < result.ptr; ++d) text.Put(*d);
}

}  // namespace

std::size_t FrtFloatText(double value, const FrtFloatLayout& layout, char* out, std::size_t capacity) {
  BoundedText text(out, capacity);
  const double a = std::fabs(value);
  if (std::isnan(a) || std::isinf(a)) {
    text.Put(std::isnan(a) ? "1.#QNAN" : "1.#INF");
    return text.Overflow() ? 0 : text.Length();
  }

  const bool g = layout.conversion == 'g';
  const int p = layout.precision;
  const int n = g ? p : p + 1;
  const int s = std::min(n, kMaxSignificantDigits);

  char leading[kLeadingDigits];
  std::memset(leading, '0', sizeof leading);
  int x = 0;
  if (a != 0) LeadingDigits(a, leading, x);

  // The choice uses the exponent before rounding: 999.9 under g with precision 3 has x = 2, stays
  // fixed and is written as 1000.
  const bool exponential = layout.conversion == 'e' || (g && !(x > -5 && x < n));
  int keep = s;
  // 1234.5678 with precision 2 has x = 3 and s = 3, so 4 + 2 = 6 digits stay. The second bound of
  // the min holds the total at 17.
  if (!exponential && !g) keep = x + 1 + std::min(s - 1, kMaxFixedDigits - 1 - x);
  if (a == 0) keep = 0;
  const KeptDigits kept = Keep(leading, x, keep, !layout.noRounding && a != 0);

  int fractionDigits = 0;
  if (exponential) {
    text.Put(kept.At(kept.exponent));
    fractionDigits = g ? p - 1 : p;
  } else {
    if (kept.exponent >= 0) {
      for (int power = kept.exponent; power >= 0 && !text.Overflow(); --power) text.Put(kept.At(power));
    } else {
      text.Put('0');
    }
    if (!g) fractionDigits = p;
    else if (kept.exponent >= 0) fractionDigits = std::max(0, p - (kept.exponent + 1));
    else fractionDigits = -kept.exponent - 1 + p;
  }
  text.Put('.');
  const int firstFractionPower = exponential ? kept.exponent - 1 : -1;
  for (int j = 0; j < fractionDigits && !text.Overflow(); ++j) text.Put(kept.At(firstFractionPower - j));
  if (text.Overflow()) return 0;

  // The point is already in the text and stops this loop, so 100 keeps its zeros.
  if (g && !layout.alternate)
    while (text.Last() == '0') text.DropLast();
  if (text.Last() == '.' && (!layout.alternate || (!exponential && n == 1))) text.DropLast();
  if (exponential) PutExponent(text, kept.exponent, layout.upperCase);
  return text.Overflow() ? 0 : text.Length();
}
