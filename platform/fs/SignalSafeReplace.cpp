#include "platform/fs/SignalSafeReplace.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

std::size_t lengthOf(const char* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Appends text to out (of size) at at; false when it does not fit with its terminator.
bool append(char* out, std::size_t size, std::size_t& at, const char* text) {
  for (; *text; ++text) {
    if (at + 1 >= size) return false;
    out[at++] = *text;
  }
  out[at] = '\0';
  return true;
}

bool appendNumber(char* out, std::size_t size, std::size_t& at, unsigned long value) {
  char digits[24];
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  char reversed[24];
  for (std::size_t i = 0; i < n; ++i) reversed[i] = digits[n - 1 - i];
  reversed[n] = '\0';
  return append(out, size, at, reversed);
}

bool fail(int error) {
  errno = error;
  return false;
}

// Whether the regular file at target (looked at as at) is one this process may replace: of
// this user and held by no other open that locks it.
bool replaceable(const char* target, const struct stat& at, int& held) {
  held = -1;
  if (!S_ISREG(at.st_mode) || at.st_uid != ::geteuid()) return fail(EEXIST);
  // A read-only file (no write permission bit: RegularFile.h's rule, which this file cannot
  // call) stays, also for the superuser.
  if ((at.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return fail(EACCES);
  const int fd = ::open(target, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || opened.st_dev != at.st_dev || opened.st_ino != at.st_ino) {
    ::close(fd);
    return fail(EAGAIN);
  }
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return fail(EBUSY);
  }
  // Held until the rename, so no other program takes it up meanwhile.
  held = fd;
  return true;
}

}  // namespace

int createBesideInSignalHandler(const char* target, int flags, char* scratch, std::size_t scratchSize) {
  if (!target || !scratch || scratchSize == 0) {
    errno = EINVAL;
    return -1;
  }
  const std::size_t length = lengthOf(target);
  std::size_t slash = length;
  while (slash > 0 && target[slash - 1] != '/') --slash;
  std::size_t at = 0;
  scratch[0] = '\0';
  for (std::size_t i = 0; i < slash; ++i) {
    const char one[2] = {target[i], '\0'};
    if (!append(scratch, scratchSize, at, one)) {
      errno = ENAMETOOLONG;
      return -1;
    }
  }
  if (!append(scratch, scratchSize, at, ".") || !append(scratch, scratchSize, at, target + slash) ||
      !append(scratch, scratchSize, at, ".") ||
      !appendNumber(scratch, scratchSize, at, static_cast<unsigned long>(::getpid())) ||
      !append(scratch, scratchSize, at, ".part")) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int openFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | flags;
  int fd = ::open(scratch, openFlags, 0600);
  // One left by an earlier process of the same number, which ended before it was put in place.
  if (fd < 0 && errno == EEXIST && ::unlink(scratch) == 0) fd = ::open(scratch, openFlags, 0600);
  return fd;
}

bool putInPlaceInSignalHandler(const char* made, const char* target) {
  if (!made || !target) return fail(EINVAL);
  struct stat at {};
  bool placed = false;
  int error = 0;
  if (::lstat(target, &at) != 0) {
    placed = errno == ENOENT && ::renameat2(AT_FDCWD, made, AT_FDCWD, target, RENAME_NOREPLACE) == 0;
    error = errno;
  } else {
    int held = -1;
    if (replaceable(target, at, held)) {
      placed = ::rename(made, target) == 0;
      error = errno;
    } else {
      error = errno;
    }
    if (held >= 0) ::close(held);
  }
  if (!placed) {
    ::unlink(made);
    errno = error;
  }
  return placed;
}

}  // namespace platform::fs
