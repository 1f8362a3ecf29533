/*
 * Puts its own write functions in place of the C library's: each asks full() about the descriptor
 * it would write to, and either returns -1 with ENOSPC or passes the call to the kernel. The
 * constructor stores the folder and clears the count before it sets the armed flag, which full()
 * reads first; the destructor only clears the flag. All three are shared by the whole process.
 */
#include "tools/testsupport/NoSpaceLeft.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::mutex& folderMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& folder() {
  static std::string path;
  return path;
}
std::atomic<bool> armed{false};
std::atomic<int> failures{0};

// Whether fd is a regular file inside the armed folder; errno is left as it was.
bool full(int fd) {
  if (!armed.load()) return false;
  const int saved = errno;
  bool inside = false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char link[PATH_MAX];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
    if (n > 0) {
      const std::string path(link, static_cast<std::size_t>(n));
      std::lock_guard<std::mutex> lock(folderMutex());
      const std::string& f = folder();
      // The slash keeps siblings out: for /tmp/a, /tmp/a/x is inside, /tmp/ab/x is not. The size
      // test first keeps the index in range.
      inside = path.size() > f.size() && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/';
    }
  }
  // Restored before ENOSPC is set, so a failed fstat or readlink here never shows to the caller.
  errno = saved;
  if (inside) {
    ++failures;
    errno = ENOSPC;
  }
  return inside;
}

}  // namespace

namespace testsupport {

NoSpaceLeft::NoSpaceLeft(std::string path) {
  std::error_code error;
  // The link under /proc/self/fd has symbolic links resolved, so the folder is resolved too, or
  // the prefixes would not match.
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  {
    std::lock_guard<std::mutex> lock(folderMutex());
    folder() = error ? path : canonical.string();
  }
  failures = 0;
  armed = true;
}

NoSpaceLeft::~NoSpaceLeft() { armed = false; }

int NoSpaceLeft::failed() const { return failures.load(); }

}  // namespace testsupport

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  if (count > 0 && full(fd)) return -1;
  // A raw system call, since calling write here would come back to this function.
  return ::syscall(SYS_write, fd, bytes, count);
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
  if (count > 0 && full(fd)) return -1;
  return ::syscall(SYS_pwrite64, fd, bytes, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t count, off64_t offset) {
  if (count > 0 && full(fd)) return -1;
  return ::syscall(SYS_pwrite64, fd, bytes, count, offset);
}

extern "C" ssize_t writev(int fd, const struct iovec* parts, int count) {
  if (count > 0 && full(fd)) return -1;
  return ::syscall(SYS_writev, fd, parts, count);
}

// The kernel's copy between two files writes as well (a copy's data, platform/fs CopyFile.h).
extern "C" ssize_t copy_file_range(int from, off64_t* fromOffset, int to, off64_t* toOffset, size_t count,
                                   unsigned int flags) {
  if (count > 0 && full(to)) return -1;
  return ::syscall(SYS_copy_file_range, from, fromOffset, to, toOffset, count, flags);
}
