#pragma once
// Text-mode files as the original wrote and read them: lines end in CR LF on disk,
// readers take CR LF and LF alike, and Ctrl-Z ends the text where a format says so.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

struct LineReaderOptions {
  bool ctrlZEndsText = false;  // a 0x1A byte ends the text (the byte and all after it are ignored)
};

// Reads lines out of a buffer it does not own. A line returned never holds its line end;
// a last line without a line end is still a line. lineNumber() counts from 1.
class LineReader {
 public:
  explicit LineReader(std::string_view text, LineReaderOptions options = {});
  bool next(std::string_view& line);
  std::size_t lineNumber() const { return lineNumber_; }
  // Whether the line last returned ended with a line feed (false for a cut last line).
  bool lastLineHadLineEnd() const { return lastHadEnd_; }
  std::size_t offset() const { return pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t lineNumber_ = 0;
  bool lastHadEnd_ = false;
};

std::vector<std::string> splitLines(std::string_view text, LineReaderOptions options = {});

// Appends line + "\r\n".
void appendCrLfLine(std::string& out, std::string_view line);
// Turns every lone LF (and every CR LF) into CR LF.
std::string toCrLf(std::string_view text);

}  // namespace platform::text
