/*
 * Steps through the cell's text one character at a time, compares the search text at each start
 * and, for whole words, also tests the neighbouring bytes.
 */
#include "Nvx/Dll/views/NvxListViewFindMatch.h"

#include "platform/text/Gbk.h"

#include <string>
#include <string_view>

namespace {

bool isWordGap(char c) { return c == ' ' || c == '\t'; }

// The next character start after pos.
std::size_t nextCharacter(std::string_view s, std::size_t pos) {
  // A lead byte that ends the text counts as one byte, so the position does not pass the end.
  if (platform::text::isGbkLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size()) return pos + 2;
  return pos + 1;
}

bool standsAlone(std::string_view text, std::size_t at, std::size_t length) {
  const bool gapBefore = at == 0 || isWordGap(text[at - 1]);
  const bool gapAfter = at + length == text.size() || isWordGap(text[at + length]);
  return gapBefore && gapAfter;
}

}  // namespace

BOOL NvxItemStringMatches(BOOL matchWord, BOOL matchCase, const CString& search, const CString& text) {
  // Empty search text would match at position 0 of every cell, so it is refused here.
  if (search.empty()) return FALSE;
  const std::string needle = matchCase ? search : platform::text::asciiUpper(search);
  const std::string hay = matchCase ? text : platform::text::asciiUpper(text);
  for (std::size_t at = 0; at + needle.size() <= hay.size(); at = nextCharacter(hay, at)) {
    // A hit that fails the word test does not end the loop.
    if (std::string_view(hay).compare(at, needle.size(), needle) != 0) continue;
    if (!matchWord || standsAlone(hay, at, needle.size())) return TRUE;
  }
  return FALSE;
}
