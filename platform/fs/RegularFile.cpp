#include "platform/fs/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

const char* describeFileType(mode_t mode) {
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a folder";
  return "of an unknown kind";
}

const char* describeBrokenLink(std::string_view path) {
  struct stat followed {};
  const bool loops = ::stat(std::string(path).c_str(), &followed) != 0 && errno == ELOOP;
  return loops ? "it is a link that leads round to itself" : "it is a link to a file that does not exist";
}

namespace {

Result notRegular(const std::string& name, mode_t mode) {
  errno = S_ISDIR(mode) ? EISDIR : EINVAL;
  return Result::failure("cannot read " + name + ": it is " + describeFileType(mode) + ", not a regular file");
}

}  // namespace

Result openRegularFile(std::string_view path, int& fd, std::uint64_t& size) {
  fd = -1;
  size = 0;
  const std::string name(path);
  // Looking first spares a device the side effects of an open (a serial line's modem
  // lines); the check on the open descriptor below is the one that holds.
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notRegular(name, st.st_mode);
  // Non-blocking, so that a FIFO put there meanwhile opens at once and is then refused.
  const int opened = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (opened < 0) {
    const int err = errno;
    return Result::failure("cannot open " + name + ": " + std::strerror(err), err);
  }
  struct stat info {};
  if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
    Result refused = S_ISREG(info.st_mode) ? Result::failure("cannot read " + name + ": " + std::strerror(errno))
                                           : notRegular(name, info.st_mode);
    const int saved = errno;
    ::close(opened);
    errno = saved;
    return refused;
  }
  ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  fd = opened;
  size = static_cast<std::uint64_t>(info.st_size);
  return Result::success();
}

bool isReadOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

}  // namespace platform::fs
