#include "platform/text/NameSeparators.h"

#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"

namespace platform::text {
namespace {

constexpr std::string_view kSeparators = "\\/";

bool isUtf8(std::string_view part) {
  for (const char c : part)
    if (static_cast<unsigned char>(c) >= 0x80) return utf8ToUtf16Strict(part).has_value();
  return true;
}

// Whether the part's bytes from its start up to end could be GBK: no byte GBK never holds
// (0x80, 0xFF) stands as a character. A part that cannot be GBK has no two-byte characters.
bool readsAsGbk(std::string_view name, std::size_t partStart, std::size_t end) {
  for (std::size_t at = partStart; at < end; ++at) {
    const unsigned char byte = static_cast<unsigned char>(name[at]);
    if (byte == 0x80 || byte == 0xFF) return false;
    if (isGbkLeadByte(byte)) ++at;
  }
  return true;
}

}  // namespace

std::size_t findNameSeparator(std::string_view name, std::size_t partStart) {
  const std::size_t byte = name.find_first_of(kSeparators, partStart);
  if (byte == std::string_view::npos || name[byte] == '/' || isUtf8(name.substr(partStart, byte - partStart)) ||
      !readsAsGbk(name, partStart, byte))
    return byte;
  return gbkFindFirstOf(name, kSeparators, partStart);
}

std::size_t findLastNameSeparator(std::string_view name) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = findNameSeparator(name); at != std::string_view::npos; at = findNameSeparator(name, at + 1))
    last = at;
  return last;
}

bool endsInNameSeparator(std::string_view name) {
  if (name.empty() || (name.back() != '\\' && name.back() != '/')) return false;
  return name.back() == '/' || findLastNameSeparator(name) == name.size() - 1;
}

std::string withSlashSeparators(std::string_view name) {
  std::string out(name);
  for (std::size_t at = findNameSeparator(name); at != std::string_view::npos; at = findNameSeparator(name, at + 1))
    out[at] = '/';
  return out;
}

}  // namespace platform::text
