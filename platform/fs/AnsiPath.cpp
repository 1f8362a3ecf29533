#include "platform/fs/AnsiPath.h"

#include "platform/fs/DriveMap.h"
#include "platform/text/GbkPath.h"
#include "platform/text/NameSeparators.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace platform::fs {

namespace {

// The drive map and the separators applied to a path text, its bytes kept.
std::string mapped(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return driveToNative(path);
  return text::withSlashSeparators(path);
}

std::vector<std::string> partsOf(const std::string& nativePath) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t slash; (slash = nativePath.find('/', at)) != std::string::npos; at = slash + 1)
    parts.push_back(nativePath.substr(at, slash - at));
  parts.push_back(nativePath.substr(at));
  return parts;
}

bool onDisk(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::string nativeFromAnsi(std::string_view ansiPath) {
  if (ansiPath.empty()) return {};
  const std::optional<std::filesystem::path> utf8 = text::pathFromGbk(ansiPath);
  if (!utf8) return {};
  const std::string spelled = mapped(utf8->string());
  if (spelled.empty() || onDisk(spelled)) return spelled;
  // A part the disk holds in the text's own GBK bytes (a program of code page 936 named it)
  // and not in UTF-8 is taken by those bytes; a part held in UTF-8 is always its UTF-8 one.
  const std::vector<std::string> utf8Parts = partsOf(spelled);
  const std::vector<std::string> gbkParts = partsOf(mapped(ansiPath));
  if (gbkParts.size() != utf8Parts.size()) return spelled;
  std::string path;
  for (std::size_t i = 0; i < utf8Parts.size(); ++i) {
    const std::string prefix = i == 0 ? std::string() : path + '/';
    path = prefix + utf8Parts[i];
    if (gbkParts[i] != utf8Parts[i] && !onDisk(path) && onDisk(prefix + gbkParts[i])) path = prefix + gbkParts[i];
  }
  return path;
}

}  // namespace platform::fs
