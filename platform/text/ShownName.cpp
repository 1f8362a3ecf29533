/*
 * Turns a name's bytes into UTF-8 for display. shownName tries the whole name first and goes part
 * by part only if that fails; shownNameBeside then asks the caller whether the converted text is
 * also a neighbour's name.
 */
#include "platform/text/ShownName.h"

#include "platform/text/Codepage.h"
#include "platform/text/NameSeparators.h"

namespace platform::text {
namespace {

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
  for (std::size_t at = findNameSeparator(name); at != std::string_view::npos; at = findNameSeparator(name, start)) {
    // Each part is judged on its own, so one path may mix UTF-8 and GBK folders.
    out += shownPart(name.substr(start, at - start));
    out += name[at];
    start = at + 1;
  }
  return out + shownPart(name.substr(start));
}

std::string shownNameBeside(std::string_view name, const std::function<bool(const std::string&)>& spelt) {
  std::string reads = shownName(name);
  // Valid UTF-8 comes back unchanged, so it never gets the mark and spelt is not called for it.
  if (reads != name && spelt(reads)) reads += kGbkTwinMark;
  return reads;
}

}  // namespace platform::text
