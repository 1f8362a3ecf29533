#include "platform/fs/CreateFile.h"

#include "platform/fs/ShareLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

int closeWith(int fd, int error) {
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

int createFile(const std::string& nativePath, unsigned access, unsigned disposition, unsigned shareMode,
               mode_t mode) {
  const bool read = (access & kGenericRead) != 0;
  const bool write = (access & kGenericWrite) != 0;
  // O_NONBLOCK until the file is known to be regular: opening a FIFO waits for its peer.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
  bool truncate = false;
  switch (disposition) {
    case kCreateNew: flags |= O_CREAT | O_EXCL; break;
    case kCreateAlways: flags |= O_CREAT; truncate = true; break;
    case kOpenExisting: break;
    case kOpenAlways: flags |= O_CREAT; break;
    case kTruncateExisting: truncate = true; break;
    default: errno = EINVAL; return -1;
  }
  if (truncate && !write) {
    errno = EINVAL;
    return -1;
  }
  if (nativePath.empty()) {
    errno = ENOENT;
    return -1;
  }
  const int fd = ::open(nativePath.c_str(), flags, mode);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return closeWith(fd, errno);
  if (!S_ISREG(st.st_mode)) return closeWith(fd, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return closeWith(fd, errno);
  if (!lockForSharing(fd, write, shareMode)) return closeWith(fd, errno);
  if (truncate && ::ftruncate(fd, 0) != 0) return closeWith(fd, errno);
  return fd;
}

std::uint32_t fileSize32(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) >= kInvalidFileSize32)
    return kInvalidFileSize32;
  return static_cast<std::uint32_t>(st.st_size);
}

}  // namespace platform::fs
