#include "maker/uxk002/SharedPath.h"

#include "platform/registry/Registry.h"

namespace {
constexpr int kSharedFolder = 2;
}

std::string UxkGetSharedPath(int selector) {
  if (selector != kSharedFolder) return {};
  using platform::registry::Hive;
  return platform::registry::readString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path").value_or("");
}
