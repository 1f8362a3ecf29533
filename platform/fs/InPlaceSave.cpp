/*
 * Rewrites an existing file without replacing it, so its inode stays, and tells whether its folder
 * would allow a replacement by rename instead. overwriteInPlace keeps the old content in memory
 * and reserves room before it changes a byte; if the write then fails, it puts the old content
 * back.
 */
#include "platform/fs/InPlaceSave.h"

#include "platform/fs/Descriptor.h"
#include "platform/fs/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform::fs {

namespace {

bool writeAllAt(int fd, std::string_view bytes) { return writeExactlyAt(fd, bytes.data(), bytes.size(), 0); }

bool readAllAt(int fd, std::size_t size, std::string& bytes) {
  bytes.assign(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // The file ended before size bytes: what was read is kept and counts as success.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return true;
}

bool replaceContent(int fd, std::string_view bytes) {
  // The cut comes after the write: 4 bytes over a 10-byte file replace the first 4, then the rest
  // is dropped. Success also needs fsync, so a late disk error is still reported.
  return writeAllAt(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

}  // namespace

bool replaceableByRename(const std::string& path) {
  char resolved[PATH_MAX];
  // A link is resolved first, because the folder that matters is that of its target.
  const std::string target = ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
  const auto slash = target.find_last_of('/');
  // "a.tesk" gives ".", "/a.tesk" gives "/" and "/d/a.tesk" gives "/d".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

Result overwriteInPlace(const std::string& path, std::string_view bytes) {
  const auto failure = [&](const std::string& what) {
    return Result::failure("cannot write " + path + ": " + what + ": " + std::strerror(errno));
  };
  // O_NONBLOCK: a FIFO put in the file's place must not hold the save up; it is refused below.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return failure("cannot open it");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Result::failure("cannot write " + path + ": it is not a regular file");
  }
  // The mode is asked although open succeeded, since root can open a read-only file for writing.
  if (isReadOnlyMode(st.st_mode)) {
    ::close(fd);
    return Result::failure("cannot write " + path + ": " + std::strerror(EACCES), EACCES);
  }
  // The old content is kept to put back; it is read through a second descriptor because
  // this one is open for writing only.
  std::string old;
  const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  const bool haveOld = reader >= 0 && readAllAt(reader, static_cast<std::size_t>(st.st_size), old);
  if (reader >= 0) ::close(reader);
  if (!haveOld) {
    // The message is built before close, which may change errno.
    const Result refused = failure("cannot read its present content to keep it safe");
    ::close(fd);
    return refused;
  }
  // Growing from 100 to 150 bytes reserves blocks while the size stays 100, so a full disk shows
  // before old content is overwritten. A file system without this call goes on unreserved.
  if (bytes.size() > old.size() &&
      ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 && errno != EOPNOTSUPP) {
    const Result refused = failure("no room for " + std::to_string(bytes.size()) + " bytes; the file is unchanged");
    ::close(fd);
    return refused;
  }
  if (replaceContent(fd, bytes)) {
    ::close(fd);
    return Result::success();
  }
  // The write-back and close may change errno, and the message has to name the first failure.
  const int err = errno;
  const bool restored = replaceContent(fd, old);
  ::close(fd);
  errno = err;
  return failure(restored ? "writing in place failed; the old content was written back"
                          : "writing in place failed and the old content could not be written back");
}

}  // namespace platform::fs
