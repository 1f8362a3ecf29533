/*
 * Cuts the bytes of a text file into lines, picks the lines that carry data and cuts a line into
 * fields. SplitFileLines does the cutting for both ways of reading; SplitFileLinesInPieces first
 * checks piece by piece whether the text is acceptable. The functions keep no state and return
 * copies, so their results outlive the input.
 */
#include "maker/txq002/UserAsciiLines.h"

namespace UserAsciiFile {

std::vector<std::string> SplitFileLines(std::string_view bytes) {
  std::size_t end = bytes.size();
  while (end > 0 && static_cast<unsigned char>(bytes[end - 1]) < 33) --end;
  std::vector<std::string> lines;
  if (end == 0) return lines;
  const std::string_view text = bytes.substr(0, end);
  std::size_t start = 0;
  // The index runs one past the text so that the last line, which has no break after it, is stored
  // too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    std::string line(text.substr(start, i - start));
    lines.push_back(line.empty() ? std::string(" ") : std::move(line));
    // CR LF and LF CR are one break.
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != text[i]) ++i;
    start = i + 1;
  }
  return lines;
}

bool SplitFileLinesInPieces(std::string_view bytes, std::size_t pieceSize, std::vector<std::string>& lines) {
  lines.clear();
  if (pieceSize == 0) return false;
  for (std::size_t position = 0; position < bytes.size();) {
    const std::string_view piece = bytes.substr(position, pieceSize);
    if (position + piece.size() < bytes.size()) {
      const std::size_t lineFeed = piece.rfind('\n');
      if (lineFeed == std::string_view::npos) return false;
      // With pieces of 4 bytes, "ab\ncd" gives "ab\nc" first; the next piece starts at 3, after
      // the line feed.
      position += lineFeed + 1;
      continue;
    }
    bool printable = false;
    for (const char c : piece) printable = printable || static_cast<unsigned char>(c) >= 33;
    if (!printable) return false;
    break;
  }
  // The pieces decide only whether the text can be read; the lines come from the whole
  // text, as the library reads it, so that line counts agree.
  lines = SplitFileLines(bytes);
  return true;
}

std::vector<std::string> DataLines(const std::vector<std::string>& lines, std::string_view keyword) {
  if (keyword.empty()) return lines;
  std::vector<std::string> data;
  for (const std::string& line : lines) {
    const std::size_t at = line.find(keyword);
    if (at != std::string::npos) data.push_back(line.substr(at + keyword.size()));
  }
  return data;
}

std::vector<std::string> SplitFields(std::string_view line, std::string_view separators, bool merge) {
  std::vector<std::string> fields;
  std::string field;
  bool afterSeparator = false;
  for (const char c : line) {
    const bool separator = separators.find(c) != std::string_view::npos;
    if (!separator) {
      field += c;
      afterSeparator = false;
      continue;
    }
    // "a,,b" gives a and b when merging, otherwise a, an empty field and b. A leading separator
    // still gives an empty first field.
    if (merge && afterSeparator) continue;
    fields.push_back(std::move(field));
    field.clear();
    afterSeparator = true;
  }
  fields.push_back(std::move(field));
  return fields;
}

}  // namespace UserAsciiFile
