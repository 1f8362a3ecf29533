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

}  // namespace

bool fileNamesEqualNoCase(std::string_view a, std::string_view b) {
  const std::optional<std::string> readA = readable(a), readB = readable(b);
  if (!readA || !readB) return a == b;
  return std::equal(readA->begin(), readA->end(), readB->begin(), readB->end(),
                    [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string fileNameLower(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
  return out;
}

}  // namespace platform::text
