#include "maker/uxk002/SharedPath.h"

#include "platform/registry/Registry.h"
#include "platform/fs/StoredPath.h"

namespace {
constexpr int kSharedFolder = 2;
}

std::string UxkGetSharedPath(int selector) {
  if (selector != kSharedFolder) return {};
  using platform::registry::Hive;
  const auto text = platform::registry::readString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path");
  if (!text) return {};
  // The registry holds engine text; the shared folder is a path (platform/fs StoredPath.h).
  const auto folder = platform::fs::pathFromStoredText(*text);
  return folder ? folder->native() : std::string();
}
