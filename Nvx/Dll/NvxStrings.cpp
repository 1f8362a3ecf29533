/*
 * Turns values and names into display texts and cuts delimited texts into parts. The functions
 * stand alone, except that NvxAdvancedFormatDouble finishes its fixed notation with
 * NvxTrimTrailingZeros. The only state kept between calls is the set of six boolean words, loaded
 * under a once flag. Separators are compared as whole GBK characters, because a trail byte can
 * have the value of an ASCII character.
 */
#include "Nvx/Dll/NvxStrings.h"

#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <mutex>
#include <string_view>

namespace {

// The length of the character starting at s[pos]: 2 for a lead byte with a trail byte.
std::size_t characterLength(std::string_view s, std::size_t pos) {
  // A lead byte at the very end has no partner and counts as one byte, so a walk never steps past
  // the end.
  return platform::text::isGbkLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
}

bool holdsCharacter(std::string_view set, std::string_view character) {
  for (std::size_t pos = 0; pos < set.size(); pos += characterLength(set, pos))
    if (set.substr(pos, characterLength(set, pos)) == character) return true;
  return false;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

const char* NvxBooleanAsString(BOOL value, eNvxBooleanType type) {
  static std::array<CString, 6> words;
  static std::once_flag loaded;
  if (type < 1 || type > 3) return "";
  std::call_once(loaded, [] {
    for (UINT i = 0; i < words.size(); ++i) NvxLoadString(NvxGetNvxResourceHandle(), 26013 + i, words[i]);
  });
  // The words lie in pairs with the true word first: type 2 with FALSE gives index (2 - 1) * 2 + 1
  // = 3, text 26016.
  return words[static_cast<std::size_t>((type - 1) * 2 + (value ? 0 : 1))].c_str();
}

void NvxTrimTrailingZeros(CString& number) {
  // The run-time's decimal point is read without the process locale: always '.'.
  const std::size_t point = number.find('.');
  // Without a point the zeros carry value: 100 must not become 1.
  if (point == CString::npos) return;
  while (number.size() >= point + 3 && number.back() == '0') number.pop_back();
}

CString NvxAdvancedFormatDouble(double const& value) {
  const double magnitude = std::fabs(value);
  if (magnitude > 1e-11 && magnitude < 1e13) {
    // Below 1 the leading zeros are added to the decimals: 0.00123 has a logarithm that floors to
    // -3, so 8 decimals give 0.00123000, trimmed to 0.00123.
    const int digits = magnitude > 1 ? 5 : 5 - static_cast<int>(std::floor(std::log10(magnitude)));
    CString text = platform::text::crtFormat("%.*f", digits, value);
    NvxTrimTrailingZeros(text);
    return text;
  }
  // Zero, infinities and NaN fail the range test and end here, so log10 never sees them.
  return platform::text::crtFormat("%g", value);
}

CString NvxIncrementString(CString const& text, int maximum) {
  if (text.empty()) return {};
  const std::size_t limit = maximum <= 0 ? 260 : static_cast<std::size_t>(maximum);
  long long counter = 1;
  CString base = text;
  const std::size_t open = text.rfind('(');
  // A counter needs a blank before the parenthesis and at least one character before that blank.
  if (text.back() == ')' && open != CString::npos && open >= 2 && text[open - 1] == ' ') {
    // atoi's reading (blanks, sign, digits), held at the int limit instead of wrapping.
    const long long number = std::min<long long>(platform::text::crtAtol(std::string_view(text).substr(open + 1)), INT_MAX);
    // "Copy (x)" reads as 0 and stays whole, which makes it "Copy (x) (2)".
    if (number > 0) {
      base = text.substr(0, open);
      while (!base.empty() && isBlank(base.back())) base.pop_back();
      counter = number;
    }
  }
  // Tested before the addition below, which would overflow an int.
  if (counter >= INT_MAX) return {};
  const CString suffix = platform::text::crtFormat(" (%d)", static_cast<int>(counter + 1));
  // Also keeps the unsigned subtractions below from wrapping. One byte of the limit is reserved:
  // with a limit of 10, "Report" is cut to 5 bytes and gives "Repor (2)", 9 bytes long.
  if (suffix.size() + 1 > limit) return {};
  if (limit - suffix.size() <= base.size()) base = platform::text::gbkLeft(base, limit - suffix.size() - 1);
  return base + suffix;
}

void NvxExtractTokens(CString const& text, std::vector<CString>& tokens) {
  tokens.clear();
  std::size_t pos = 0;
  for (;;) {
    // Quotes pair up from the left, so text between two pairs is skipped and a last unpaired quote
    // is ignored.
    const std::size_t open = text.find('"', pos);
    if (open == CString::npos) return;
    const std::size_t close = text.find('"', open + 1);
    if (close == CString::npos) return;
    if (close > open + 1) tokens.push_back(text.substr(open + 1, close - open - 1));
    pos = close + 1;
  }
}

UINT NvxExtractSubstrings(CString const& text, CString const& separators, std::vector<CString>& parts) {
  parts.clear();
  const std::string_view all(text);
  std::size_t start = 0;
  std::size_t pos = 0;
  // Adjacent separators give an empty part, but one at the end adds none: "a,,b," split at commas
  // gives "a", "" and "b".
  while (start < all.size()) {
    const std::size_t length = pos < all.size() ? characterLength(all, pos) : 0;
    if (pos >= all.size() || holdsCharacter(separators, all.substr(pos, length))) {
      parts.push_back(text.substr(start, pos - start));
      start = pos + length;
      if (pos >= all.size()) break;
    }
    pos += length;
  }
  return static_cast<UINT>(parts.size());
}
