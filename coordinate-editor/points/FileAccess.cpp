#include "coordinate-editor/points/FileAccess.h"

#include "platform/fs/Descriptor.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/ShareLock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mirel {
namespace {

int openFlags(unsigned access, FileCreation creation) {
  int flags = O_CLOEXEC;
  const bool read = (access & kAccessRead) != 0;
  const bool write = (access & kAccessWrite) != 0;
  flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (creation) {
    case FileCreation::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case FileCreation::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case FileCreation::OpenExisting: break;
    case FileCreation::OpenAlways: flags |= O_CREAT; break;
    case FileCreation::TruncateExisting: flags |= O_TRUNC; break;
  }
  return flags;
}

}  // namespace

FileHandle OpenFileHandle(std::string_view path, unsigned access, FileCreation creation,
                          unsigned attributes, unsigned shareMode) {
  if (path.empty()) {
    errno = ENOENT;
    return kInvalidFileHandle;
  }
  const std::string native = platform::fs::toNative(path);
  // Truncation must wait until the lock is held, or a refused open would still empty the file.
  int flags = openFlags(access, creation);
  const bool truncate = (flags & O_TRUNC) != 0;
  flags &= ~O_TRUNC;
  int fd = -1;
  if (access == kAccessRead && creation == FileCreation::OpenExisting) {
    // A point file to read comes from outside: only a regular file is opened, so a FIFO
    // never blocks the editor and a device is never read. A folder (which Windows opens
    // only for callers asking for backup semantics, and none does) fails with EISDIR.
    std::uint64_t size = 0;
    if (!platform::fs::openRegularFile(native, fd, size)) return kInvalidFileHandle;
  } else {
    fd = ::open(native.c_str(), flags, 0666);
    if (fd < 0) return kInvalidFileHandle;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISDIR(opened.st_mode)) {
      ::close(fd);
      errno = EISDIR;
      return kInvalidFileHandle;
    }
  }
  // Windows refuses an open that would conflict with the sharing of an earlier one.
  if (!platform::fs::lockForSharing(fd, (access & kAccessWrite) != 0, shareMode)) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return kInvalidFileHandle;
  }
  if (truncate && ::ftruncate(fd, 0) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return kInvalidFileHandle;
  }
  return fd;
}

void CloseFileHandle(FileHandle handle) {
  if (handle != kInvalidFileHandle) ::close(handle);
}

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
  return ::stat(platform::fs::toNative(path).c_str(), &info) == 0;
}

}  // namespace mirel
