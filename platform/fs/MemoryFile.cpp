/*
 * Wraps one anonymous memory descriptor: the constructor makes it, name() lends it out as a path,
 * read() copies its content, the destructor closes it.
 */
#include "platform/fs/MemoryFile.h"

#include "platform/fs/Descriptor.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

MemoryFile::MemoryFile() {
  fd_ = ::memfd_create("terrak-output", MFD_CLOEXEC);
  if (fd_ < 0) error_ = std::string("cannot create a file in memory: ") + std::strerror(errno);
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Resolves only in this process and while this object lives; after a failed creation it ends in -1
// and opens nothing.
std::string MemoryFile::name() const { return "/proc/self/fd/" + std::to_string(fd_); }

Result MemoryFile::read(std::string& bytes) const {
  struct stat st {};
  if (fd_ < 0) return Result::failure(error_, EBADF);
  if (::fstat(fd_, &st) != 0) return Result::failure(std::string("cannot read a file in memory: ") + std::strerror(errno), errno);
  std::string content(static_cast<std::size_t>(st.st_size), '\0');
  if (!readExactlyAt(fd_, content.data(), content.size(), 0))
    return Result::failure(std::string("cannot read a file in memory: ") + std::strerror(errno), errno);
  // Assigned only after the full read, so a failure leaves the caller's string untouched.
  bytes = std::move(content);
  return Result::success();
}

}  // namespace platform::fs
