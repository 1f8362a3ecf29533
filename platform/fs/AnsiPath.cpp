#include "platform/fs/AnsiPath.h"

#include "platform/fs/DriveMap.h"
#include "platform/text/GbkPath.h"

#include <filesystem>
#include <optional>

namespace platform::fs {

std::string nativeFromAnsi(std::string_view ansiPath) {
  if (ansiPath.empty()) return {};
  const std::optional<std::filesystem::path> utf8 = text::pathFromGbk(ansiPath);
  if (!utf8) return {};
  std::string path = utf8->string();
  if (path.size() >= 2 && path[1] == ':') return driveToNative(path);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace platform::fs
