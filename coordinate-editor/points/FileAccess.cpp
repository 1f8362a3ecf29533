#include "coordinate-editor/points/FileAccess.h"

#include "platform/fs/CreateFile.h"
#include "platform/fs/Descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mirel {
namespace {

unsigned dispositionOf(FileCreation creation) {
  switch (creation) {
    case FileCreation::CreateNew: return platform::fs::kCreateNew;
    case FileCreation::CreateAlways: return platform::fs::kCreateAlways;
    case FileCreation::OpenExisting: return platform::fs::kOpenExisting;
    case FileCreation::OpenAlways: return platform::fs::kOpenAlways;
    case FileCreation::TruncateExisting: return platform::fs::kTruncateExisting;
  }
  return 0;
}

}  // namespace

// A point file comes from outside: only a regular file is opened, so a FIFO never blocks
// the editor and a device is never read. A folder (which Windows opens only for callers
// asking for backup semantics, and none does) fails with EISDIR.
FileHandle OpenFileHandle(std::string_view path, unsigned access, FileCreation creation,
                          unsigned /*attributes*/, unsigned shareMode) {
  if (path.empty()) {
    errno = ENOENT;
    return kInvalidFileHandle;
  }
  const unsigned rights = ((access & kAccessRead) ? platform::fs::kGenericRead : 0u) |
                          ((access & kAccessWrite) ? platform::fs::kGenericWrite : 0u);
  // The path is the disk's bytes as a list or dialog gave them: a '\' is part of a name.
  return platform::fs::createFile(std::string(path), rights, dispositionOf(creation), shareMode);
}

bool CloseFileHandle(FileHandle handle) { return handle != kInvalidFileHandle && platform::fs::closeFile(handle); }

bool ReadExactly(FileHandle handle, void* buffer, std::size_t count) {
  return platform::fs::readExactly(handle, buffer, count);
}

bool WriteExactly(FileHandle handle, const void* buffer, std::size_t count) {
  return platform::fs::writeExactly(handle, buffer, count);
}

bool SeekTo(FileHandle handle, std::uint64_t offsetFromStart) {
  return ::lseek(handle, static_cast<off_t>(offsetFromStart), SEEK_SET) != static_cast<off_t>(-1);
}

std::uint64_t FileSizeOf(FileHandle handle) {
  struct stat info {};
  if (::fstat(handle, &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

bool PathExists(std::string_view path) {
  if (path.empty()) return false;
  struct stat info {};
  return ::stat(std::string(path).c_str(), &info) == 0;
}

}  // namespace mirel
