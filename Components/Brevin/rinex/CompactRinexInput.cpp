/*
 * Cuts a descriptor's bytes into lines through one sliding block. Next searches the unread range
 * from begin_ to end_ for an LF and calls Fill when it needs more bytes, while a line too long for
 * the block is counted in full and only its start kept in longLine_. The text handed out points
 * into buffer_ or longLine_, so treat it as gone after the next call of Next or OnlyNullsRemain.
 */
#include "Components/Brevin/rinex/CompactRinexInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace rinex {

namespace {
constexpr std::size_t kBlock = std::size_t{1} << 20;
}

CompactRinexInput::CompactRinexInput(int fd) : fd_(fd), buffer_(kBlock) {}

// Moves the unread bytes to the front first, so that all free room lies behind end_. Callers must
// not come with a block full of unread bytes: read would be asked for 0 bytes, return 0 and be
// taken for the end of the file.
bool CompactRinexInput::Fill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      eof_ = true;
      return false;
    }
    if (errno != EINTR) throw std::runtime_error(std::string("read failed: ") + std::strerror(errno));
  }
}

namespace {
bool allNulls(const char* begin, const char* end) {
  return std::all_of(begin, end, [](char c) { return c == '\0'; });
}
}  // namespace

bool CompactRinexInput::Next(CompactInputLine& line) {
  line = CompactInputLine{};
  longLine_.clear();
  bool spilled = false;  // the line did not fit the block: what is kept of it is in longLine_
  bool nullsOnly = true;
  // Carries the final byte across blocks: when one block ends in CR and the next starts with LF,
  // the piece is empty and only this still shows the CR.
  char last = '\0';
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', available));
    // No room can be gained by moving or reading, so the line has at least 1,048,576 bytes and
    // must be taken piece by piece.
    const bool full = begin_ == 0 && end_ == buffer_.size();
    if (!lf && !eof_ && !spilled && !full) {
      Fill();
      continue;
    }
    const std::size_t piece = lf ? static_cast<std::size_t>(lf - start) : available;
    if (!spilled && (lf || eof_)) {
      // A file ending in LF leaves an empty rest, which does not count as a line.
      if (!lf && piece == 0) return false;
      ++lineNumber_;
      std::size_t length = piece;
      if (lf && length > 0 && start[length - 1] == '\r') --length;
      line.length = length;
      line.terminated = lf != nullptr;
      line.text = std::string_view(start, std::min(length, CompactInputLine::kMaxKept));
      line.hasNull = std::memchr(start, '\0', length) != nullptr;
      line.onlyNulls = line.hasNull && allNulls(start, start + length);
      begin_ += lf ? piece + 1 : piece;
      return true;
    }
    spilled = true;
    line.length += piece;
    if (std::memchr(start, '\0', piece) != nullptr) line.hasNull = true;
    nullsOnly = nullsOnly && allNulls(start, start + piece);
    if (piece > 0) last = start[piece - 1];
    if (longLine_.size() < CompactInputLine::kMaxKept) {
      longLine_.append(start, std::min(piece, CompactInputLine::kMaxKept - longLine_.size()));
    }
    begin_ += piece;
    if (lf) {
      ++begin_;
      line.terminated = true;
      if (line.length > 0 && last == '\r') {
        --line.length;
        if (longLine_.size() > line.length) longLine_.pop_back();
      }
    }
    if (lf || !Fill()) {
      ++lineNumber_;
      line.onlyNulls = line.hasNull && nullsOnly;
      line.text = longLine_;
      return true;
    }
  }
}

bool CompactRinexInput::OnlyNullsRemain() {
  for (;;) {
    const char* start = buffer_.data() + begin_;
    if (!allNulls(start, buffer_.data() + end_)) return false;
    // Checked bytes are given up, so Next cannot return them afterwards.
    begin_ = end_;
    if (!Fill()) return true;
  }
}

}  // namespace rinex
