#include "platform/fs/RemoveFile.h"

#include "platform/fs/OpenFiles.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

Result removeFile(std::string_view pathView) {
  const std::string path(pathView);
  const auto failed = [&path](const std::string& reason, int code) {
    return Result::failure("cannot remove " + path + ": " + reason, code);
  };
  struct stat at {};
  if (path.empty()) return failed(std::strerror(ENOENT), ENOENT);
  if (::lstat(path.c_str(), &at) != 0) return failed(std::strerror(errno), errno);
  if (S_ISDIR(at.st_mode)) return failed(std::strerror(EISDIR), EISDIR);
  if (const std::optional<HeldFile> held = heldFileAt(path))
    return failed(held->inThisProgram ? "it is open in this program" : "it is open in another program", EBUSY);
  if (::unlink(path.c_str()) != 0) return failed(std::strerror(errno), errno);
  return Result::success();
}

}  // namespace platform::fs
