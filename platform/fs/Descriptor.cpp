/*
 * Wraps the raw read, write and copy calls in loops, so a caller gets either all the bytes it
 * asked for or false with errno set. The four read and write functions share moveExactly and
 * differ in the call they hand it; the two that write also report a failure to the registry of
 * pending replacements. copyExactly tries the kernel first and finishes through readExactlyAt and
 * writeExactly.
 */
#include "platform/fs/Descriptor.h"

#include "platform/fs/CreateFile.h"

#include <algorithm>
#include <cerrno>
#include <memory>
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
      // A call that answers 0 leaves errno alone, so without this the caller would see a stale
      // code.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A failed write keeps the old file of a replacement the descriptor stands for (CreateFile.h).
void spoiled(int fd) {
  // The registry lookup may change errno, and the caller still has to see why the write failed.
  const int error = errno;
  spoilReplacement(fd, error);
  errno = error;
}

}  // namespace

bool readExactly(int fd, void* buffer, std::size_t count) {
  auto* out = static_cast<char*>(buffer);
  return moveExactly(count, [&](std::size_t done) { return ::read(fd, out + done, count - done); });
}

bool writeExactly(int fd, const void* buffer, std::size_t count) {
  const auto* in = static_cast<const char*>(buffer);
  if (moveExactly(count, [&](std::size_t done) { return ::write(fd, in + done, count - done); })) return true;
  spoiled(fd);
  return false;
}

bool readExactlyAt(int fd, void* buffer, std::size_t count, off_t offset) {
  auto* out = static_cast<char*>(buffer);
  return moveExactly(count, [&](std::size_t done) {
    return ::pread(fd, out + done, count - done, offset + static_cast<off_t>(done));
  });
}

bool writeExactlyAt(int fd, const void* buffer, std::size_t count, off_t offset) {
  const auto* in = static_cast<const char*>(buffer);
  if (moveExactly(count, [&](std::size_t done) {
        return ::pwrite(fd, in + done, count - done, offset + static_cast<off_t>(done));
      }))
    return true;
  spoiled(fd);
  return false;
}

bool copyExactly(int from, off_t fromOffset, int to, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    // Passing a position leaves from's own offset unmoved, while to's offset advances with each
    // copy, so the buffered loop below carries on exactly where the kernel stopped.
    loff_t at = static_cast<loff_t>(fromOffset) + static_cast<loff_t>(done);
    const ssize_t n = ::copy_file_range(from, &at, to, nullptr, count - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    // Descriptors the kernel cannot copy between take the buffered way for the rest.
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF) return false;
    break;
  }
  if (done == count) return true;
  constexpr std::size_t kChunk = std::size_t{1} << 19;
  const auto buffer = std::make_unique<char[]>(kChunk);
  while (done < count) {
    // With 600000 bytes left the chunks are 524288 and then 75712, so nothing past the range is
    // asked for.
    const std::size_t chunk = std::min(kChunk, count - done);
    if (!readExactlyAt(from, buffer.get(), chunk, fromOffset + static_cast<off_t>(done)) ||
        !writeExactly(to, buffer.get(), chunk))
      return false;
    done += chunk;
  }
  return true;
}

}  // namespace platform::fs
