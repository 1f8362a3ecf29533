#include "platform/fs/TempFolder.h"

#include "platform/fs/Tree.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace platform::fs {
namespace {

std::string tempRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  return (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = tempRoot() + "/" + prefix + ".XXXXXX";
  // mkdtemp makes the folder 0700: other users cannot read or plant files in it.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder " + pattern + ": " +
                             std::strerror(errno));
  }
  path_ = pattern;
}

TempFolder::~TempFolder() { removeRecursive(path_); }

const std::string& processTempFolder() {
  static const TempFolder folder("terrak");
  return folder.path();
}

}  // namespace platform::fs
