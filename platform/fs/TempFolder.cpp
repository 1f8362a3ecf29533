/*
 * Makes temporary folders and files under fresh names, and finds the user's lasting temporary
 * folder. A TempFolder object owns its folder from construction to destruction; the process-wide
 * one is a static made on the first call, and a wrapper turns its exception into an empty string
 * and a message.
 */
#include "platform/fs/TempFolder.h"

#include <fcntl.h>

#include "platform/fs/Tree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace platform::fs {
namespace {

std::string tempRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; joined as it is, it would put the folder directly under "/".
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
  // If the constructor throws, the static stays unmade and the next call tries again.
  static const TempFolder folder("terrak");
  return folder.path();
}

std::string tryProcessTempFolder(std::string* error) {
  try {
    return processTempFolder();
  } catch (const std::exception& failure) {
    if (error) *error = failure.what();
    return {};
  }
}

std::string keptTempFolder() {
  const char* configured = std::getenv("TERRAK_TEMP_DIR");
  std::string folder;
  if (configured != nullptr && *configured != '\0') {
    folder = configured;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    folder = std::string(home) + "/.cache/Terrak/temp";
  }
  std::error_code ignored;
  // The error can be ignored because a folder that could not be made fails the lstat below.
  std::filesystem::create_directories(folder, ignored);
  // Files in it are opened by predictable names: a link, or a folder someone else could
  // plant files in, is not used.
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
  // Mode 0755 leaves 0055 under the mask and is narrowed to 0700; a folder with no group or other
  // bits is left alone.
  if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return {};
  return folder;
}

std::string makeUniqueFile(const std::string& folder, const std::string& prefix) {
  if (folder.empty()) {
    errno = ENOENT;
    return {};
  }
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX";
  // mkostemp writes the final name into pattern itself. The empty file stays after the close,
  // which keeps the name taken.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

}  // namespace platform::fs
