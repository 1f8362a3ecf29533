#include "platform/text/Gbk.h"

#include <algorithm>

namespace platform::text {

bool isGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

namespace {

// The bytes of the character at pos: 2 for a lead byte with a valid trail byte, else 1.
std::size_t characterWidth(std::string_view s, std::size_t pos) {
  const auto byte = static_cast<unsigned char>(s[pos]);
  const auto next = pos + 1 < s.size() ? static_cast<unsigned char>(s[pos + 1]) : 0;
  return isGbkLeadByte(byte) && next >= 0x40 && next != 0x7F && next != 0xFF ? 2 : 1;
}

}  // namespace

std::size_t gbkFindFirstOf(std::string_view s, std::string_view asciiSet, std::size_t pos) {
  while (pos < s.size()) {
    const std::size_t width = characterWidth(s, pos);
    if (width == 1 && asciiSet.find(s[pos]) != std::string_view::npos) return pos;
    pos += width;
  }
  return std::string_view::npos;
}

std::size_t gbkFindLastOf(std::string_view s, std::string_view asciiSet) {
  std::size_t last = std::string_view::npos;
  for (std::size_t pos = gbkFindFirstOf(s, asciiSet); pos != std::string_view::npos;
       pos = gbkFindFirstOf(s, asciiSet, pos + 1))
    last = pos;
  return last;
}

std::size_t gbkCharacterOffset(std::string_view s, std::size_t n) {
  std::size_t pos = 0;
  for (; n > 0 && pos < s.size(); --n) pos += characterWidth(s, pos);
  return std::min(pos, s.size());
}

std::size_t gbkCutLength(std::string_view s, std::size_t maxBytes) {
  // Walk from the start: a trail byte can look like a lead byte, so only a forward
  // scan knows where characters begin.
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t width =
        (isGbkLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size()) ? 2 : 1;
    if (pos + width > maxBytes) break;
    pos += width;
  }
  return pos;
}

std::string gbkLeft(std::string_view s, std::size_t maxBytes) {
  return std::string(s.substr(0, gbkCutLength(s, maxBytes)));
}

namespace {

template <typename Fold>
std::string foldAscii(std::string_view s, Fold fold) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (isGbkLeadByte(byte)) {
      ++i;  // the trail byte belongs to the character, whatever it looks like
      continue;
    }
    out[i] = fold(out[i]);
  }
  return out;
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string asciiUpper(std::string_view s) { return foldAscii(s, upperAscii); }
std::string asciiLower(std::string_view s) { return foldAscii(s, lowerAscii); }

int compareNoCase(std::string_view a, std::string_view b) {
  // _stricmp folds to lower case before comparing, which orders '_' after letters.
  // Each side keeps its own place in its characters, so a trail byte is never folded.
  bool aTrail = false;
  bool bTrail = false;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(aTrail ? a[i] : lowerAscii(a[i]));
    const auto cb = static_cast<unsigned char>(bTrail ? b[i] : lowerAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
    aTrail = !aTrail && isGbkLeadByte(ca);
    bTrail = !bTrail && isGbkLeadByte(cb);
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compareNoCase(a, b) == 0;
}

}  // namespace platform::text
