/*
 * Removes single files or sets of them by unlink, with checkRemove as the gate in front: it
 * refuses an empty or missing name, a folder and a held file, and changes nothing on the disk.
 */
#include "platform/fs/RemoveFile.h"

#include "platform/fs/OpenFiles.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

Result failed(const std::string& path, const std::string& reason, int code) {
  return Result::failure("cannot remove " + path + ": " + reason, code);
}

}  // namespace

Result checkRemove(std::string_view pathView) {
  const std::string path(pathView);
  struct stat at {};
  if (path.empty()) return failed(path, std::strerror(ENOENT), ENOENT);
  // lstat looks at the link itself, so a link to a folder passes the folder test below and can be
  // removed.
  if (::lstat(path.c_str(), &at) != 0) return failed(path, std::strerror(errno), errno);
  if (S_ISDIR(at.st_mode)) return failed(path, std::strerror(EISDIR), EISDIR);
  if (const std::optional<HeldFile> held = heldFileAt(path))
    return failed(path, held->inThisProgram ? "it is open in this program" : "it is open in another program", EBUSY);
  return Result::success();
}

Result removeFile(std::string_view pathView) {
  if (Result refusal = checkRemove(pathView); !refusal) return refusal;
  const std::string path(pathView);
  if (::unlink(path.c_str()) != 0) return failed(path, std::strerror(errno), errno);
  return Result::success();
}

Result removeFileSet(const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    if (Result refusal = checkRemove(path); !refusal) return refusal;
  // removeFile asks again, since a file may have been opened or have gone since the first loop. A
  // failure here stops at once and leaves the earlier files removed.
  for (const std::string& path : paths)
    if (Result removed = removeFile(path); !removed) return removed;
  return Result::success();
}

}  // namespace platform::fs
