#include "platform/fs/Descriptor.h"

#include <cerrno>
#include <unistd.h>

namespace platform::fs {

namespace {

// step(done) moves what it can of the rest and answers the bytes moved, 0 or -1.
template <typename Step>
bool moveExactly(std::size_t count, Step step) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = step(done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool readExactly(int fd, void* buffer, std::size_t count) {
  auto* out = static_cast<char*>(buffer);
  return moveExactly(count, [&](std::size_t done) { return ::read(fd, out + done, count - done); });
}

bool writeExactly(int fd, const void* buffer, std::size_t count) {
  const auto* in = static_cast<const char*>(buffer);
  return moveExactly(count, [&](std::size_t done) { return ::write(fd, in + done, count - done); });
}

bool readExactlyAt(int fd, void* buffer, std::size_t count, off_t offset) {
  auto* out = static_cast<char*>(buffer);
  return moveExactly(count, [&](std::size_t done) {
    return ::pread(fd, out + done, count - done, offset + static_cast<off_t>(done));
  });
}

bool writeExactlyAt(int fd, const void* buffer, std::size_t count, off_t offset) {
  const auto* in = static_cast<const char*>(buffer);
  return moveExactly(count, [&](std::size_t done) {
    return ::pwrite(fd, in + done, count - done, offset + static_cast<off_t>(done));
  });
}

}  // namespace platform::fs
