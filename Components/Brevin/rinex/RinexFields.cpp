/*
 * Builds the fixed-width columns of RINEX lines by appending to a caller's string or, for
 * observation values, by filling 14 bytes in place. Texts are cut and padded by byte count, and
 * header lines are put together from two such texts. Numbers that are written often take a short
 * path that places digits directly, and values outside its range go to the general formatter. The
 * navigation numbers are formatted first and then have their exponent rewritten. No state is kept
 * between calls.
 */
#include "Components/Brevin/rinex/RinexFields.h"

#include "Components/Basics/Util.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/FixedDigits.h"
#include "platform/text/Gbk.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace rinex {
namespace {

constexpr std::size_t kNavWidth = 19;
constexpr std::size_t kIonWidth = 12;
constexpr std::size_t kObservationWidth = 14;

// "1.234e+005" -> "1.234D+05"; "e+100" stays three digits. Gives the exponent's digit count.
std::size_t toFortranExponent(std::string& number) {
  const std::size_t e = number.find_first_of("eE");
  if (e == std::string::npos) return 0;
  number[e] = 'D';
  // The exponent's digits start after the letter and its sign.
  const std::size_t digits = e + 2;
  if (number.size() - digits == 3 && number[digits] == '0') {
    number.erase(digits, 1);
    return 2;
  }
  return number.size() - digits;
}

// The two digits of n stand at 2n and 2n + 1, so 47 is read at 94 and 95.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes value's digits so that they end before end; gives where they start.
char* writeDigitsBackwards(char* end, std::uint32_t value) {
  // Takes two digits per turn from the right: 12345 puts down 45, then 23, and the code below adds
  // the single 1. Zero gives one "0". The caller must have room before end for every digit.
  while (value >= 100) {
    const std::uint32_t pair = (value % 100) * 2;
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

// "%3.2ld" of a value 0 to 99.
void appendTwoDigits(std::string& out, int value) {
  // Outside 0 to 99 the index would leave kDigitPairs, so the general format takes over and may
  // widen the field.
  if (value < 0 || value > 99) {
    out += platform::text::crtFormat("%3.2ld", static_cast<long>(value));
    return;
  }
  out += ' ';
  out += kDigitPairs[value * 2];
  out += kDigitPairs[value * 2 + 1];
}

// A control character inside a text (a tab, a line end, a terminator) would break the
// fixed columns or the line itself; it is written as a blank. No byte of a two-byte
// character is below 32.
void appendPrintable(std::string& out, std::string_view text) {
  // The cast matters where char is signed: bytes from 128 up would be negative there and would
  // turn into blanks.
  for (const char c : text) out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
}

}  // namespace

void appendLeft(std::string& out, std::string_view text, std::size_t width) {
  // length can be below width even for a long text, when the cut would split a character. Two
  // two-byte characters in width 3 give 2 bytes and one blank.
  const std::size_t length = platform::text::gbkCutLength(text, width);
  appendPrintable(out, text.substr(0, length));
  out.append(width - length, ' ');
}

void appendRight(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t length = platform::text::gbkCutLength(text, width);
  out.append(width - length, ' ');
  appendPrintable(out, text.substr(0, length));
}

// The result has 60 + 20 + 2 = 82 bytes whatever the lengths of the two texts, since both are cut
// and padded.
void appendHeaderLine(std::string& out, std::string_view content, std::string_view label) {
  appendLeft(out, content, 60);
  appendLeft(out, label, 20);
  out += kLineEnd;
}

void appendNavDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out.append(kNavWidth, ' ');
    return;
  }
  // The run-time's three-digit exponent makes this 20 characters, " 1.500000000000e+000"; dropping
  // the exponent's leading zero brings it to 19.
  std::string number = platform::text::crtFormat("% 19.12e", value);
  // With an exponent such as +100 there is no zero to drop and the text would stay at 20
  // characters. It is formatted again from the value, not cut, so the last digit is rounded
  // properly.
  if (toFortranExponent(number) > 2) {
    number = platform::text::crtFormat("% 18.11e", value);
    toFortranExponent(number);
  }
  out += number;
}

void appendNavDouble12_4(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out.append(kIonWidth, ' ');
    return;
  }
  std::string number = platform::text::crtFormat("% 12.4e", value);
  // " 1.1176e-008" has 12 characters and loses one with the exponent's zero; the blank restores
  // the width. Three real exponent digits fill the 12 already.
  if (toFortranExponent(number) == 2) number += ' ';
  out += number;
}

bool writeObservationValue(char* field, double value) {
  platform::text::FixedDigits digits;
  // The sign is handled apart, so only the magnitude is converted. When it is refused, the slower
  // text form is used and accepted only if it is exactly 14 bytes long.
  if (!digits.set(std::fabs(value), 3)) {
    std::string slow;
    appendObservationValue(slow, value);
    if (slow.size() != kObservationWidth) return false;
    std::memcpy(field, slow.data(), kObservationWidth);
    return true;
  }
  // A value that rounds to zero is written without its sign, as CUtil::Double2String does.
  const bool sign = std::signbit(value) && !digits.isZero();
  const std::size_t width = digits.length() + (sign ? 1 : 0);
  if (width > kObservationWidth) return false;
  // The field is touched only after the width check, so a false return leaves the caller's bytes
  // as they were. No terminator is written.
  std::memset(field, ' ', kObservationWidth);
  // For -12345.678 the digits take 9 bytes and start at offset 5, and the sign goes to offset 4.
  digits.write(field + kObservationWidth - digits.length());
  if (sign) field[kObservationWidth - width] = '-';
  return true;
}

void appendObservationValue(std::string& out, double value) {
  platform::text::FixedDigits digits;
  if (!digits.set(std::fabs(value), 3)) {
    // Room for a double's widest fixed form.
    char field[400];
    CUtil::Double2String(value, static_cast<long>(kObservationWidth), 3, field, sizeof field);
    out += field;
    return;
  }
  const bool sign = std::signbit(value) && !digits.isZero();
  const std::size_t width = digits.length() + (sign ? 1 : 0);
  // Without this test the unsigned subtraction would wrap for a number wider than the field; such
  // a number simply gets no padding.
  if (width < kObservationWidth) out.append(kObservationWidth - width, ' ');
  if (sign) out += '-';
  const std::size_t at = out.size();
  out.resize(at + digits.length());
  digits.write(out.data() + at);
}

void appendEpochTime(std::string& out, const CalendarTime& time) {
  appendTwoDigits(out, time.year % 100);
  appendTwoDigits(out, time.month);
  appendTwoDigits(out, time.day);
  appendTwoDigits(out, time.hour);
  appendTwoDigits(out, time.minute);
  // Epochs are whole milliseconds: their seven decimals are the milliseconds and four zeros.
  const double milliseconds = std::round(time.seconds * 1000.0);
  // The short path needs a time within 1e-6 of a whole millisecond and below 100 seconds, because
  // the template has room for two digits after its leading blank.
  if (milliseconds < 0 || milliseconds >= 100000 || std::fabs(time.seconds * 1000.0 - milliseconds) > 1e-6) {
    out += platform::text::crtFormat("%11.7f", time.seconds);
    return;
  }
  const auto whole = static_cast<std::uint32_t>(milliseconds);
  // 30.25 s is 30250 ms: 250 goes behind the point and 30 is written back from the point, giving "
  // 30.2500000". With 5 s the tens column stays blank.
  char text[11] = {' ', ' ', ' ', '.', '0', '0', '0', '0', '0', '0', '0'};
  const std::uint32_t fraction = whole % 1000;
  text[4] = static_cast<char>('0' + fraction / 100);
  text[5] = kDigitPairs[(fraction % 100) * 2];
  text[6] = kDigitPairs[(fraction % 100) * 2 + 1];
  writeDigitsBackwards(text + 3, whole / 1000);
  out.append(text, sizeof text);
}

void appendInteger3(std::string& out, long value) {
  // The buffer below holds three digits, and a negative value cast to unsigned would run out of
  // it.
  if (value < 0 || value > 999) {
    out += platform::text::crtFormat("%3ld", value);
    return;
  }
  char text[3] = {' ', ' ', ' '};
  writeDigitsBackwards(text + 3, static_cast<std::uint32_t>(value));
  out.append(text, sizeof text);
}

}  // namespace rinex
