/*
 * Splits a buffer into lines and writes CR LF text. next moves pos_ past one line per call and
 * hands out views into the caller's buffer, which must outlive them; splitLines copies them into
 * strings.
 */
#include "platform/text/TextLines.h"

namespace platform::text {

LineReader::LineReader(std::string_view text, LineReaderOptions options) : text_(text) {
  if (options.ctrlZEndsText) {
    const std::size_t eof = text_.find('\x1A');
    if (eof != std::string_view::npos) text_ = text_.substr(0, eof);
  }
}

bool LineReader::next(std::string_view& line) {
  // A final line end opens no further line: "a\n" is one line, and "\n" is one empty line.
  if (pos_ >= text_.size()) return false;
  const std::size_t lf = text_.find('\n', pos_);
  const std::size_t end = lf == std::string_view::npos ? text_.size() : lf;
  line = text_.substr(pos_, end - pos_);
  // A CR before the LF is part of the line end; so is a CR that is the very last byte.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  lastHadEnd_ = lf != std::string_view::npos;
  pos_ = lastHadEnd_ ? lf + 1 : text_.size();
  ++lineNumber_;
  return true;
}

std::vector<std::string> splitLines(std::string_view text, LineReaderOptions options) {
  std::vector<std::string> lines;
  LineReader reader(text, options);
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

void appendCrLfLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

std::string toCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Looks back in the input, so a CR LF already there gets no second CR: "a\nb\r\n" becomes
    // "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace platform::text
