#include "platform/text/FileNameCase.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <optional>

namespace platform::text {

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A name as it reads (UTF-8): as it is, or, for a name that is no UTF-8 but GBK (made on a
// Chinese Windows machine), decoded; none for bytes neither holds.
std::optional<std::string> readable(std::string_view name) {
  if (utf8ToUtf16Strict(name)) return std::string(name);
  return gbkToUtf8Strict(name);
}

bool isAscii(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool equalFolded(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace

bool fileNamesEqualNoCase(std::string_view a, std::string_view b) {
  // An ASCII name reads the same in every reading; one with other characters never equals it.
  if (isAscii(a) || isAscii(b)) return equalFolded(a, b);
  if (a == b) return true;
  const std::optional<std::string> readA = readable(a), readB = readable(b);
  if (!readA || !readB) return equalFolded(a, b);
  return equalFolded(*readA, *readB);
}

bool fileNameSpellingsEqualNoCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const bool utf8A = utf8ToUtf16Strict(a).has_value(), utf8B = utf8ToUtf16Strict(b).has_value();
  if (utf8A != utf8B) return false;
  if (utf8A) return equalFolded(a, b);
  const std::optional<std::string> gbkA = gbkToUtf8Strict(a), gbkB = gbkToUtf8Strict(b);
  if (gbkA.has_value() != gbkB.has_value()) return false;
  if (gbkA) return equalFolded(*gbkA, *gbkB);
  return false;
}

std::string fileNameLower(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
  return out;
}

std::string fileNameKey(std::string_view name) {
  const std::optional<std::string> read = readable(name);
  return fileNameLower(read ? std::string_view(*read) : name);
}

std::string fileNameAsStored(std::string_view typed) {
  const std::size_t kept = typed.find_last_not_of(". ");
  return kept == std::string_view::npos ? std::string() : std::string(typed.substr(0, kept + 1));
}

}  // namespace platform::text
