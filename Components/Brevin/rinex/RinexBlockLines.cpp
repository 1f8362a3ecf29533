/*
 * Hands out the lines of a file from one reused buffer. next searches the unread bytes between
 * begin_ and end_ for a line end and calls refill when there is none. Each returned view points
 * into that buffer, so it must be used or copied before the next call.
 */
#include "Components/Brevin/rinex/RinexBlockLines.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace RinexRaw {

RinexBlockLines::RinexBlockLines(int fd, std::uint64_t from) : fd_(fd), buffer_(kBlockBytes), bufferOffset_(from) {}

bool RinexBlockLines::refill() {
  // The unread rest moves to the front and bufferOffset_ moves with it: with begin_ 100, end_ 130
  // and offset 1000, 30 bytes remain and the offset becomes 1100.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    bufferOffset_ += begin_;
    end_ -= begin_;
    begin_ = 0;
  }
  while (end_ < buffer_.size()) {
    const ssize_t n = ::pread(fd_, buffer_.data() + end_, buffer_.size() - end_,
                              static_cast<off_t>(bufferOffset_ + end_));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed_ = true;
      return false;
    }
    if (n == 0) {
      atEnd_ = true;
      break;
    }
    end_ += static_cast<std::size_t>(n);
    // Only the new bytes are searched, since next calls refill only when the old ones hold no line
    // end.
    if (std::memchr(buffer_.data() + end_ - static_cast<std::size_t>(n), '\n', static_cast<std::size_t>(n))) break;
  }
  return true;
}

bool RinexBlockLines::next(std::string_view& line, std::uint64_t& offset) {
  while (true) {
    const char* start = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    const void* lineEnd = available > 0 ? std::memchr(start, '\n', available) : nullptr;
    std::size_t length = 0;
    if (lineEnd != nullptr) {
      length = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start);
      begin_ += length + 1;
    } else if (atEnd_ || failed_ || (begin_ == 0 && end_ == buffer_.size())) {
      if (available == 0) return false;
      length = available;
      begin_ = end_;
    } else {
      if (!refill()) return false;
      continue;
    }
    offset = bufferOffset_ + static_cast<std::uint64_t>(start - buffer_.data());
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    return true;
  }
}

}  // namespace RinexRaw
