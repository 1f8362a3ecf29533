#include "data-exchange/application/fileutil/FileHandles.h"

#include "platform/fs/Descriptor.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/ShareLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileutil {

namespace {

int openFlags(unsigned access, unsigned disposition, bool& truncate) {
  const bool read = (access & kGenericRead) != 0;
  const bool write = (access & kGenericWrite) != 0;
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  truncate = false;
  switch (disposition) {
    case kCreateNew: flags |= O_CREAT | O_EXCL; break;
    case kCreateAlways: flags |= O_CREAT; truncate = true; break;
    case kOpenExisting: break;
    case kOpenAlways: flags |= O_CREAT; break;
    case kTruncateExisting: truncate = true; break;
    default: return -1;
  }
  return flags;
}

FileHandle fail(int fd, int err) {
  ::close(fd);
  errno = err;
  return kInvalidHandle;
}

}  // namespace

FileHandle FileCreate(const std::string& name, unsigned desiredAccess, unsigned creationDisposition,
                      unsigned /*flagsAndAttributes*/, unsigned shareMode) {
  bool truncate = false;
  const int flags = openFlags(desiredAccess, creationDisposition, truncate);
  const std::string native = platform::fs::driveToNative(name);
  if (flags < 0 || native.empty()) {
    errno = flags < 0 ? EINVAL : ENOENT;
    return kInvalidHandle;
  }
  // O_NONBLOCK so that a FIFO standing where a file is expected never holds the caller.
  const int fd = ::open(native.c_str(), flags, 0666);
  if (fd < 0) return kInvalidHandle;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(fd, errno);
  if (!S_ISREG(st.st_mode)) return fail(fd, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return fail(fd, errno);
  // Windows refuses an open that the sharing of an earlier one forbids; truncation waits
  // for the lock, or a refused open would still empty the file.
  if (!platform::fs::lockForSharing(fd, (desiredAccess & kGenericWrite) != 0, shareMode)) return fail(fd, errno);
  if (truncate && ::ftruncate(fd, 0) != 0) return fail(fd, errno);
  return fd;
}

bool FileClose(FileHandle handle) { return handle != kInvalidHandle && ::close(handle) == 0; }

bool FileRead(FileHandle handle, void* buffer, std::uint32_t count) {
  return platform::fs::readExactly(handle, buffer, count);
}

bool FileWrite(FileHandle handle, const void* buffer, std::uint32_t count) {
  return platform::fs::writeExactly(handle, buffer, count);
}

bool FileSeekToEnd(FileHandle handle) { return ::lseek(handle, 0, SEEK_END) != static_cast<off_t>(-1); }

bool FileSeek(FileHandle handle, std::int32_t offset) {
  return offset >= 0 && ::lseek(handle, offset, SEEK_SET) != static_cast<off_t>(-1);
}

std::uint32_t FileGetSize(FileHandle handle) {
  struct stat st {};
  if (::fstat(handle, &st) != 0 || st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) >= kInvalidFileSize)
    return kInvalidFileSize;
  return static_cast<std::uint32_t>(st.st_size);
}

}  // namespace fileutil
