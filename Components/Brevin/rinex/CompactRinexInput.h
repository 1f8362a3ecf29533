#pragma once
// The lines of an observation file for the compact RINEX compressor, read in blocks from a
// descriptor. A line is given without its line end (LF or CR LF); its length is kept even
// when it is too long to be kept whole, and whether it holds only null characters.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rinex {

struct CompactInputLine {
  std::string_view text;  // at most kMaxKept characters of the line, line end removed
  std::size_t length = 0;  // the whole line's length without its line end
  bool terminated = false;  // ended by LF (not by the end of the file)
  bool hasNull = false;
  bool onlyNulls = false;
  static constexpr std::size_t kMaxKept = 4096;
};

class CompactRinexInput {
 public:
  // The caller keeps fd open while the input is used.
  explicit CompactRinexInput(int fd);

  // False at the end of the file. Throws std::runtime_error when reading fails.
  bool Next(CompactInputLine& line);
  // Whether every byte after the last line given is a null character.
  bool OnlyNullsRemain();
  // Number of the last line given (1 for the first).
  long LineNumber() const { return lineNumber_; }

 private:
  bool Fill();

  int fd_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  long lineNumber_ = 0;
  std::string longLine_;
};

}  // namespace rinex
