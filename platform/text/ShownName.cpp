#include "platform/text/ShownName.h"

#include "platform/text/Codepage.h"

namespace platform::text {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isUtf8(std::string_view part) { return utf8ToUtf16Strict(part).has_value(); }

// A part that is neither UTF-8 nor GBK: ASCII stays, every other byte is U+FFFD.
std::string replaced(std::string_view part) {
  std::string out;
  for (char c : part) {
    if (static_cast<unsigned char>(c) < 0x80)
      out += c;
    else
      out += "\xEF\xBF\xBD";
  }
  return out;
}

std::string shownPart(std::string_view part) {
  if (isUtf8(part)) return std::string(part);
  if (std::optional<std::string> decoded = gbkToUtf8Strict(part)) return *decoded;
  return replaced(part);
}

}  // namespace

std::string shownName(std::string_view name) {
  if (isUtf8(name)) return std::string(name);
  std::string out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !isSeparator(name[i])) continue;
    out += shownPart(name.substr(start, i - start));
    if (i < name.size()) out += name[i];
    start = i + 1;
  }
  return out;
}

}  // namespace platform::text
