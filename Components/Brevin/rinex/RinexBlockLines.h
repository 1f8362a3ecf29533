#pragma once
// The lines of a file read in blocks of at most 512 KiB, each block cut at its last line end,
// so a file of any length is read in constant memory. Each line comes without its line end
// (LF or CR LF) and with the file offset of its first byte.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace RinexRaw {

class RinexBlockLines {
 public:
  static constexpr std::size_t kBlockBytes = 524288;

  // Reads `fd` (not owned) from `from` on with pread: the descriptor's position is not used.
  RinexBlockLines(int fd, std::uint64_t from);

  // The next line; false at the end of the file or when a block cannot be read. A "line"
  // without any line end in a whole block comes as one block-long line.
  bool next(std::string_view& line, std::uint64_t& offset);
  bool failed() const { return failed_; }

 private:
  bool refill();

  int fd_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first unread byte in buffer_
  std::size_t end_ = 0;    // end of the valid bytes in buffer_
  std::uint64_t bufferOffset_;  // file offset of buffer_[0]
  bool atEnd_ = false;
  bool failed_ = false;
};

}  // namespace RinexRaw
