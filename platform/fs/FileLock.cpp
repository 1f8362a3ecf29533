#include "platform/fs/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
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

// O_NONBLOCK: a FIFO planted where the lock file belongs must not hold the opener up; the
// caller refuses it, as anything else than a regular file.
int openLockFile(const std::string& lockPath, unsigned mode) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | kFlags, mode);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    const int createErrno = errno;
    fd = ::open(lockPath.c_str(), O_RDONLY | kFlags);
    // A lock file that does not exist and cannot be made reports why it cannot be made.
    if (fd < 0 && errno == ENOENT) errno = createErrno;
  }
  return fd;
}

bool isRegularFile(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

std::string waitedText(std::chrono::milliseconds bound) {
  if (bound.count() % 1000 == 0) return std::to_string(bound.count() / 1000) + " s";
  return std::to_string(bound.count()) + " ms";
}

}  // namespace

void FileLock::fail(int err) {
  errno_ = err;
  error_ = std::strerror(err);
}

FileLock::FileLock(const std::string& lockPath, unsigned mode, std::chrono::milliseconds bound,
                   const std::function<bool()>& cancelled) {
  fd_ = openLockFile(lockPath, mode);
  if (fd_ < 0) {
    fail(errno);
    return;
  }
  if (!isRegularFile(fd_)) {
    ::close(fd_);
    fd_ = -1;
    errno_ = EINVAL;
    error_ = lockPath + " is not a regular file";
    return;
  }
  const LockId id = idOf(fd_);
  if (std::find(heldByThisThread.begin(), heldByThisThread.end(), id) != heldByThisThread.end()) {
    ::close(fd_);
    fd_ = -1;
    nested_ = true;
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + bound;
  auto pause = std::chrono::milliseconds(1);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd_);
      fd_ = -1;
      if (err != EWOULDBLOCK) {
        fail(err);
        return;
      }
      errno_ = ETIMEDOUT;
      error_ = lockPath + " is held by another program (waited " + waitedText(bound) + ")";
      return;
    }
    if (cancelled && cancelled()) {
      ::close(fd_);
      fd_ = -1;
      errno_ = ECANCELED;
      error_ = "the wait for " + lockPath + " was cancelled";
      return;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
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
