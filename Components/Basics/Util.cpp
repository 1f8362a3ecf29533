/*
 * Formats numbers into fixed-width fields, and cuts or narrows text in buffers supplied by the
 * caller. A number is first printed with fixed decimals, then reduced to significant digits and a
 * point position, and rebuilt as text for the right end of the field. Values whose digits all
 * round to zero take a separate path that writes no sign.
 */
#include "Components/Basics/Util.h"

#include "platform/process/Clock.h"
#include "platform/text/CrtFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace CUtil {
namespace {

// More decimals than a double carries digits for only add zeros; the run-time's own
// conversion buffer stops here too.
constexpr long kMaxDecimals = 340;

// The fcvt form of a value: its significant digits without leading zeros and the position
// of the decimal point within them.
struct FixedDigits {
  std::string digits;
  long pointPosition = 0;
  bool negative = false;
};

// The point position counts from the first significant digit and goes negative for small values:
// 0.05 with 3 decimals prints as 0.050, giving digits 50 and position -1, while 12.5 with 2
// decimals gives 1250 and 2.
FixedDigits fixedDigitsOf(double value, long decimals) {
  FixedDigits result;
  result.negative = std::signbit(value);
  const std::string text = platform::text::crtFormat("%.*f", static_cast<int>(decimals), std::fabs(value));
  const std::size_t point = text.find('.');
  const std::string integerPart = text.substr(0, point);
  std::string all = integerPart + (point == std::string::npos ? "" : text.substr(point + 1));
  const std::size_t firstSignificant = all.find_first_not_of('0');
  // Empty digits tell the caller that the value rounded to zero.
  if (firstSignificant == std::string::npos) return result;
  result.digits = all.substr(firstSignificant);
  result.pointPosition = static_cast<long>(integerPart.size()) - static_cast<long>(firstSignificant);
  return result;
}

// Fills the blank field from its right end and cuts the decimals to width - 2, which leaves room
// for the point and the leading zero: width 6 with 2 decimals gives two blanks and 0.00, width 3
// with 5 decimals gives 0.0.
void writeRoundedZero(char* field, long width, long decimals) {
  long position = width - 1;
  for (long i = 0; i < std::min(decimals, width - 2) && position >= 0; ++i) field[position--] = '0';
  if (position >= 0) field[position--] = '.';
  if (position >= 0) field[position] = '0';
}

std::string numberText(const FixedDigits& number) {
  std::string text = number.negative ? "-" : "";
  if (number.pointPosition < 1) {
    text += "0.";
    text.append(static_cast<std::size_t>(-number.pointPosition), '0');
    text += number.digits;
  } else {
    const std::size_t integerDigits = std::min(static_cast<std::size_t>(number.pointPosition), number.digits.size());
    text += number.digits.substr(0, integerDigits);
    text.append(static_cast<std::size_t>(number.pointPosition) - integerDigits, '0');
    text += ".";
    text += number.digits.substr(integerDigits);
  }
  return text;
}

}  // namespace

void Double2String(double value, long width, long decimals, char* buffer, long bufferSize) {
  if (!buffer || width < 1 || bufferSize <= width) return;
  std::memset(buffer, ' ', static_cast<std::size_t>(width));
  buffer[width] = '\0';
  if (!std::isfinite(value)) return;

  decimals = std::clamp(decimals, 0L, kMaxDecimals);
  const FixedDigits number = fixedDigitsOf(value, decimals);
  if (number.digits.empty()) {
    writeRoundedZero(buffer, width, decimals);
    return;
  }
  const std::string text = numberText(number);
  const long length = static_cast<long>(text.size());
  const long start = width - length;
  if (start >= 0) {
    std::memcpy(buffer + start, text.data(), text.size());
  } else if (bufferSize - 1 >= length) {
    // 123.456 in a field of 4 needs 8 bytes with its terminator, so a buffer of 10 takes it, and
    // the terminator set at column 4 is overwritten.
    std::memcpy(buffer, text.data(), text.size());
    buffer[length] = '\0';
  }
}

int CleanUnprintableString(char* text, long maxLength) {
  if (!text || maxLength == 0) return 0;
  const std::size_t length =
      maxLength < 0 ? std::strlen(text) : ::strnlen(text, static_cast<std::size_t>(maxLength - 1));
  for (std::size_t i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(text[i]) < 32) {
      text[i] = '\0';
      return 1;
    }
  }
  return 0;
}

void CopyBSTR2TCHAR(BSTR source, char* destination, int destinationSize) {
  if (!destination || destinationSize < 1) return;
  std::size_t sourceLength = 0;
  if (source) {
    while (source[sourceLength] != u'\0') ++sourceLength;
  }
  // A null source counts as length 0 and still yields an empty, terminated text.
  const std::size_t n = std::min(static_cast<std::size_t>(destinationSize - 1), sourceLength);
  for (std::size_t i = 0; i < n; ++i) destination[i] = static_cast<char>(source[i] & 0xFF);
  destination[n] = '\0';
}

void SleepNoCpuUsage(unsigned long milliseconds) {
  platform::process::clock().sleepMs(static_cast<std::uint32_t>(milliseconds));
}

}  // namespace CUtil

