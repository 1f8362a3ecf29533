#include "platform/fs/AppendFile.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/RegularFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

Result refused(const std::string& given, const std::string& reason, int code = EINVAL) {
  return Result::failure("cannot write " + given + ": " + reason, code);
}

Result systemFailure(const std::string& given) {
  const int code = errno;
  return refused(given, std::strerror(code), code);
}

std::string linkText(const std::string& path) {
  char named[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), named, sizeof named);
  return n > 0 ? std::string(named, static_cast<std::size_t>(n)) : std::string("?");
}

// Why the file standing at path (lstat's at) must not be appended to, or success.
Result appendRefusal(const std::string& given, const struct stat& at, const AppendRules& rules) {
  if (S_ISLNK(at.st_mode)) return refused(given, "it is a link to " + linkText(given));
  if (!S_ISREG(at.st_mode))
    return refused(given, std::string("it is ") + describeFileType(at.st_mode) + ", not a regular file",
                   S_ISDIR(at.st_mode) ? EISDIR : EINVAL);
  if (rules.sources().contains(at.st_dev, at.st_ino)) return refused(given, "it is a file this operation reads");
  if (isOpenInThisProgram(at.st_dev, at.st_ino)) return refused(given, "it is open in this program", EBUSY);
  if (isOpenInAnotherProgram(given)) return refused(given, "it is open in another program", EBUSY);
  if (isReadOnlyMode(at.st_mode)) return refused(given, std::strerror(EACCES), EACCES);
  return Result::success();
}

bool holdAlone(int fd) {
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  return locked == 0 || errno != EWOULDBLOCK;
}

enum class OpenFailure { None, System, Held, Changed };

// The open of every append, async-signal-safe (system calls only): the file at path, opened
// without waiting and without following a link, held alone while it is written (a second
// append, of this program or another, and a program that holds the file are refused rather
// than interleave their bytes or lose them to this one's taking back; a file system that keeps
// no locks holds nothing and refuses nothing), checked to be the very file looked at (at:
// nothing put at the name meanwhile is written), at its end. -1 and why when it is not.
int openHeldAlone(const char* path, const struct stat& at, int flags, OpenFailure& failure, int& error) {
  const int fd = ::open(path, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    failure = OpenFailure::System;
    return -1;
  }
  if (!holdAlone(fd)) {
    ::close(fd);
    error = EBUSY;
    failure = OpenFailure::Held;
    return -1;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || opened.st_dev != at.st_dev || opened.st_ino != at.st_ino ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || ::lseek(fd, 0, SEEK_END) < 0) {
    ::close(fd);
    error = EAGAIN;
    failure = OpenFailure::Changed;
    return -1;
  }
  failure = OpenFailure::None;
  return fd;
}

}  // namespace

AppendRules appendingTo(SourceFiles sources) { return AppendRules(std::move(sources)); }

int openToAppendInSignalHandler(const char* path) {
  struct stat at {};
  if (!path || ::lstat(path, &at) != 0) return -1;
  // Only the one name of a regular file of this user: a hard link would grow the other name's
  // file too, and a file in a shared folder may be another user's.
  if (S_ISLNK(at.st_mode) || !S_ISREG(at.st_mode) || at.st_nlink != 1 || at.st_uid != ::geteuid()) {
    errno = S_ISDIR(at.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  OpenFailure failure = OpenFailure::None;
  int error = 0;
  const int fd = openHeldAlone(path, at, O_WRONLY | O_APPEND, failure, error);
  if (fd < 0) errno = error;
  return fd;
}

Result appendOrCreate(std::string_view path, std::string_view bytes, const AppendRules& rules) {
  // A file another writer makes between the two tries is appended to, never replaced.
  for (int attempt = 0;; ++attempt) {
    AppendFile file(path, rules, AppendFile::Access::WriteOnly);
    if (file.isOpen()) {
      if (Result written = file.write(bytes); !written) return written;
      return file.commit();
    }
    if (file.status().code != ENOENT || attempt == 1) return file.status();
    const Result made = atomicSave(path, bytes, intoFolder(rules.sources(), ExistingTarget::Keep));
    if (made.code != EEXIST) return made;
  }
}

AppendFile::AppendFile(std::string_view path, const AppendRules& rules, Access access) : given_(path) {
  struct stat at {};
  if (::lstat(given_.c_str(), &at) != 0) {
    status_ = systemFailure(given_);
    return;
  }
  if (status_ = appendRefusal(given_, at, rules); !status_) return;
  OpenFailure failure = OpenFailure::None;
  int error = 0;
  const int fd = openHeldAlone(given_.c_str(), at, access == Access::ReadWrite ? O_RDWR : O_WRONLY | O_APPEND, failure,
                               error);
  switch (failure) {
    case OpenFailure::None: break;
    case OpenFailure::System: status_ = refused(given_, std::strerror(error), error); return;
    case OpenFailure::Held: status_ = refused(given_, "another append writes it now", EBUSY); return;
    case OpenFailure::Changed: status_ = refused(given_, "it changed while it was opened", EAGAIN); return;
  }
  struct stat opened {};
  ::fstat(fd, &opened);
  fd_ = fd;
  oldSize_ = opened.st_size;
}

AppendFile::~AppendFile() {
  if (fd_ < 0) return;
  takeBack();
  ::close(fd_);
}

void AppendFile::takeBack() {
  const int truncated = ::ftruncate(fd_, oldSize_);
  static_cast<void>(truncated);
}

Result AppendFile::fail(Result failure) {
  status_ = failure;
  return failure;
}

Result AppendFile::write(std::string_view bytes) {
  if (fd_ < 0 || !status_) return status_ ? refused(given_, "not open") : status_;
  if (!writeExactly(fd_, bytes.data(), bytes.size())) {
    const Result failed = systemFailure(given_);
    takeBack();
    return fail(failed);
  }
  return Result::success();
}

Result AppendFile::commit() {
  if (fd_ < 0 || !status_) return status_ ? refused(given_, "not open") : status_;
  if (::fsync(fd_) != 0) {
    const Result failed = systemFailure(given_);
    takeBack();
    return fail(failed);
  }
  ::close(fd_);
  fd_ = -1;
  return Result::success();
}

int AppendFile::release() {
  const int fd = fd_;
  fd_ = -1;
  // The writer shares the file as its own open says.
  if (fd >= 0) ::flock(fd, LOCK_UN);
  return fd;
}

}  // namespace platform::fs
