#include "platform/fs/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::fs {

namespace {

using LockId = std::pair<dev_t, ino_t>;

// The lock files this thread holds. flock conflicts between two descriptors of one process,
// so a thread taking a lock it holds again would wait for itself for ever.
thread_local std::vector<LockId> heldByThisThread;

LockId idOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {0, 0};
  return {st.st_dev, st.st_ino};
}

int openLockFile(const std::string& lockPath, unsigned mode) {
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS)) return fd;
  const int createErrno = errno;
  const int readOnly = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // A lock file that does not exist and cannot be made reports why it cannot be made.
  if (readOnly < 0 && errno == ENOENT) errno = createErrno;
  return readOnly;
}

}  // namespace

void FileLock::fail(int err) {
  errno_ = err;
  error_ = std::strerror(err);
}

FileLock::FileLock(const std::string& lockPath, unsigned mode) {
  fd_ = openLockFile(lockPath, mode);
  if (fd_ < 0) {
    fail(errno);
    return;
  }
  const LockId id = idOf(fd_);
  if (std::find(heldByThisThread.begin(), heldByThisThread.end(), id) != heldByThisThread.end()) {
    ::close(fd_);
    fd_ = -1;
    nested_ = true;
    return;
  }
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    fail(errno);
    ::close(fd_);
    fd_ = -1;
    return;
  }
  heldByThisThread.push_back(id);
}

FileLock::~FileLock() {
  if (fd_ < 0) return;
  const auto held = std::find(heldByThisThread.begin(), heldByThisThread.end(), idOf(fd_));
  if (held != heldByThisThread.end()) heldByThisThread.erase(held);
  ::close(fd_);
}

}  // namespace platform::fs
