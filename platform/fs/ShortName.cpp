#include "platform/fs/ShortName.h"

#include "platform/text/Gbk.h"

#include <algorithm>

namespace platform::fs {
namespace {

constexpr std::size_t kBaseBytes = 8;
constexpr std::size_t kExtensionBytes = 3;

bool isForbidden83(char c) {
  const std::string_view forbidden = "+,;=[] ";
  return forbidden.find(c) != std::string_view::npos;
}

// Upper case, blanks and dots dropped, characters a short name cannot hold made '_'.
std::string cleanPart(std::string_view part) {
  std::string out;
  for (char c : part) {
    if (c == ' ' || c == '.') continue;
    out += (isForbidden83(c) ? '_' : c);
  }
  return text::asciiUpper(out);
}

bool fits83(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos && name.find('.', dot + 1) != std::string_view::npos) return false;
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > kBaseBytes || ext.size() > kExtensionBytes) return false;
  for (char c : name) {
    if (isForbidden83(c)) return false;
  }
  return true;
}

}  // namespace

std::string shortName83(std::string_view longName,
                        const std::function<bool(const std::string&)>& taken) {
  // A name that is already 8.3 is its own short name (in upper case).
  if (fits83(longName)) return text::asciiUpper(longName);
  return numberedShortName83(longName, taken);
}

std::string numberedShortName83(std::string_view longName,
                                const std::function<bool(const std::string&)>& taken) {
  TailHints fresh;
  return numberedShortName83(longName, taken, fresh);
}

std::string shortName83(std::string_view longName, const std::function<bool(const std::string&)>& taken,
                        TailHints& hints) {
  if (fits83(longName)) return text::asciiUpper(longName);
  return numberedShortName83(longName, taken, hints);
}

std::string numberedShortName83(std::string_view longName, const std::function<bool(const std::string&)>& taken,
                                TailHints& hints) {
  const std::size_t lastDot = longName.rfind('.');
  // A leading dot (".profile") does not start an extension.
  const bool hasExtension = lastDot != std::string_view::npos && lastDot > longName.find_first_not_of('.');
  std::string base = cleanPart(hasExtension ? longName.substr(0, lastDot) : longName);
  std::string ext = hasExtension ? cleanPart(longName.substr(lastDot + 1)) : std::string();
  if (base.empty()) base = "_";
  ext = text::gbkLeft(ext, kExtensionBytes);

  // The candidates of one stem differ only in the tail: the base is cut to at most 6 bytes.
  // The hint is read before and written after the search: taken() may clear the hints.
  const std::string stem = text::gbkLeft(base, 6) + "." + ext;
  for (unsigned tail = std::max(hints.firstFree(stem), 1u);; ++tail) {
    const std::string suffix = "~" + std::to_string(tail);
    const std::size_t room = suffix.size() >= kBaseBytes ? 1 : kBaseBytes - suffix.size();
    std::string candidate = text::gbkLeft(base, std::min<std::size_t>(room, 6)) + suffix;
    if (!ext.empty()) candidate += "." + ext;
    if (!taken || !taken(candidate)) {
      hints.firstFree(stem) = tail;
      return candidate;
    }
  }
}

}  // namespace platform::fs
