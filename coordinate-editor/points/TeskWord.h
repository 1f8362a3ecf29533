#pragma once
// The Tesk word layout, the one place that formats and reads the words every Tesk writer
// and reader of the suite shares (point files, instrument drivers, the code-list converter).
//
// A word is: two-digit index, four information characters, sign, `width` data characters
// right-aligned and filled with '0', and one blank. width is 8 (Tesk-8) or 16 (Tesk-16); a
// Tesk-16 line starts with '*'. All formatting goes through the Windows run-time rules of
// platform/text, whose "%08s" fills a text with zeros (glibc would fill with blanks).

#include "coordinate-editor/points/UnitSettings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirel::tesk {

inline constexpr std::size_t kShortWidth = 8;
inline constexpr std::size_t kLongWidth = 16;
inline constexpr char kLongLineMark = '*';
// Offsets inside a word.
inline constexpr std::size_t kUnitDigitOffset = 5;
inline constexpr std::size_t kSignOffset = 6;
inline constexpr std::size_t kDataOffset = 7;

// From the start of one word to the start of the next: index, information, sign, data, blank.
constexpr std::size_t wordStep(std::size_t width) { return width + 8; }
// What a line of this width starts with ("*" for Tesk-16).
std::string_view lineMark(std::size_t width);

// The unit digit of words 81-86: "0" metre/3, "1" US foot/3, "6" metre/4, "7" US foot/4, "8" metre/5.
std::optional<UnitSettings> decodeUnitDigit(char digit);
std::optional<char> encodeUnitDigit(const UnitSettings& settings);

// A number as a coordinate word carries it: the sign of the value, the magnitude of
// floor(value x 10^decimals + 0.5). So -0.0004 with 3 decimals is "-" and 0.
struct WordNumber {
  bool negative = false;
  std::uint64_t magnitude = 0;
  friend bool operator==(const WordNumber&, const WordNumber&) = default;
};
double scaleToWordUnits(double value, int decimals);
// Empty when the magnitude has more digits than the data field holds, or is not finite.
std::optional<WordNumber> toWordNumber(double value, int decimals, std::size_t width);

// Any word: index and information (six characters), the sign, the data right-aligned in
// width characters filled with '0', and the blank. data must not be longer than width.
std::string formatWord(std::string_view indexAndInformation, char sign, std::string_view data, std::size_t width);

// Word 11. Control characters become blanks; the point number then loses trailing blanks
// and is cut to 16 characters (Tesk-8: then to its last 8); a leading '-' becomes the sign.
std::string pointNumberWord(int lineNumber, std::string_view pointNumber, std::size_t width);
// Words 71-79 (code, attributes): control characters blanked, trailing blanks dropped, cut
// to 16 characters (Tesk-8: then to its last 8); the sign is always '+'.
std::string textWord(int index, std::string_view text, std::size_t width);
// Words 81-86. The number must fit the width (see toWordNumber).
std::string coordinateWord(int index, char unitDigit, const WordNumber& number, std::size_t width);

// The number a coordinate word's data field holds: leading blanks and zeros skipped, then
// digits with at most one decimal point and nothing else. 0 when nothing is left.
std::optional<double> parseCoordinateData(std::string_view data);
// The text a text word's data field holds: leading '0' characters dropped, blanks kept.
std::string_view textFromData(std::string_view data);

// The last maxBytes bytes of text or fewer, never starting inside a GBK character.
std::string_view gbkRight(std::string_view text, std::size_t maxBytes);
std::string_view trimTrailingBlanks(std::string_view text);

}  // namespace mirel::tesk
