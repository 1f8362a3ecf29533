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

}  // namespace

std::size_t findNameSeparator(std::string_view name, std::size_t partStart) {
  const std::size_t byte = name.find_first_of(kSeparators, partStart);
  if (byte == std::string_view::npos || name[byte] == '/' || isUtf8(name.substr(partStart, byte - partStart)))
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
