#include "coordinate-editor/points/TeskWord.h"

#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

#include <cmath>

namespace mirel::tesk {
namespace {

struct UnitDigit {
  char digit;
  UnitSettings settings;
};

constexpr UnitDigit kUnitDigits[] = {
    {'0', {3, kUnitMetre}}, {'1', {3, kUnitUsSurveyFoot}}, {'6', {4, kUnitMetre}},
    {'7', {4, kUnitUsSurveyFoot}}, {'8', {5, kUnitMetre}},
};

double powerOfTen(int decimals) {
  double p = 1.0;
  for (int i = 0; i < decimals; ++i) p *= 10.0;
  return p;
}

// The largest magnitude plus one that width digits hold (exact in a double up to 10^16).
double digitLimit(std::size_t width) { return powerOfTen(static_cast<int>(width)); }

int dataWidth(std::size_t width) { return static_cast<int>(width); }

// A control character written raw would end the line (CR, LF) or shift what a reader sees;
// a blank in its place keeps the text's length and the point. No GBK byte is a control
// character, so no character is split.
std::string blankControlCharacters(std::string_view text) {
  std::string blanked(text);
  for (char& c : blanked) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return blanked;
}

// Tesk-8 keeps the last 8 of the first 16 characters, Tesk-16 the first 16.
std::string fitText(std::string_view text, std::size_t width) {
  const std::string blanked = blankControlCharacters(text);
  const std::string_view trimmed = trimTrailingBlanks(blanked);
  const std::string first = platform::text::gbkLeft(trimmed, kLongWidth);
  if (width == kLongWidth) return first;
  return std::string(gbkRight(first, kShortWidth));
}

}  // namespace

std::string_view lineMark(std::size_t width) { return width == kLongWidth ? "*" : ""; }

std::optional<UnitSettings> decodeUnitDigit(char digit) {
  for (const UnitDigit& entry : kUnitDigits)
    if (entry.digit == digit) return entry.settings;
  return std::nullopt;
}

std::optional<char> encodeUnitDigit(const UnitSettings& settings) {
  for (const UnitDigit& entry : kUnitDigits)
    if (entry.settings == settings) return entry.digit;
  return std::nullopt;
}

double scaleToWordUnits(double value, int decimals) { return std::floor(value * powerOfTen(decimals) + 0.5); }

std::optional<WordNumber> toWordNumber(double value, int decimals, std::size_t width) {
  const double magnitude = std::fabs(scaleToWordUnits(value, decimals));
  if (!std::isfinite(magnitude) || magnitude >= digitLimit(width)) return std::nullopt;
  return WordNumber{value < 0.0, static_cast<std::uint64_t>(magnitude)};
}

// The Windows run-time fills "%0*s" with zeros, which is what the words need; the compiler
// checks formats against glibc, which ignores the flag for strings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"

std::string formatWord(std::string_view indexAndInformation, char sign, std::string_view data, std::size_t width) {
  return platform::text::crtFormat("%.*s%c%0*s ", static_cast<int>(indexAndInformation.size()),
                                   indexAndInformation.data(), sign, dataWidth(width), std::string(data).c_str());
}

std::string pointNumberWord(int lineNumber, std::string_view pointNumber, std::size_t width) {
  std::string text = fitText(pointNumber, width);
  char sign = '+';
  if (!text.empty() && text.front() == '-') {
    sign = '-';
    text.erase(0, 1);
  }
  return platform::text::crtFormat("11%04i%c%0*s ", lineNumber, sign, dataWidth(width), text.c_str());
}

std::string textWord(int index, std::string_view text, std::size_t width) {
  return platform::text::crtFormat("%02d....+%0*s ", index, dataWidth(width), fitText(text, width).c_str());
}

#pragma GCC diagnostic pop

// The magnitude's digits filled with zeros to the width, as its text would be by "%0*s".
std::string coordinateWord(int index, char unitDigit, const WordNumber& number, std::size_t width) {
  return platform::text::crtFormat("%02d..1%c%c%0*llu ", index, unitDigit, number.negative ? '-' : '+',
                                   dataWidth(width), static_cast<unsigned long long>(number.magnitude));
}

std::optional<double> parseCoordinateData(std::string_view data) {
  const std::size_t start = data.find_first_not_of(" 0");
  if (start == std::string_view::npos) return 0.0;
  const std::string_view number = data.substr(start);
  bool point = false;
  for (const char c : number) {
    if (c == '.' && !point) {
      point = true;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  if (number == ".") return std::nullopt;
  std::size_t consumed = 0;
  const double value = platform::text::crtStrtod(number, &consumed);
  if (consumed != number.size()) return std::nullopt;
  return value;
}

std::string_view textFromData(std::string_view data) {
  const std::size_t start = data.find_first_not_of('0');
  return start == std::string_view::npos ? std::string_view{} : data.substr(start);
}

std::string_view gbkRight(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  const std::size_t wanted = text.size() - maxBytes;
  std::size_t pos = 0;
  while (pos < wanted) pos += platform::text::isGbkLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
  return pos >= text.size() ? std::string_view{} : text.substr(pos);
}

std::string_view trimTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace mirel::tesk
