/*
 * Turns a file's bytes into pages of UTF-8 lines, with no printer involved: the bytes are split
 * and converted, then each line is cut and grouped by the count that linesPerPage derives from
 * pixel sizes.
 */
#include "data-exchange/application/viewer/ViewerPages.h"

#include "platform/text/Codepage.h"
#include "platform/text/TextLines.h"

#include <algorithm>

namespace viewer {
namespace {

// The first count characters of UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; at < text.size() && n < count; ++n) {
    // Bytes of the form 10xxxxxx continue a character and go with its first byte, so the three
    // bytes of 测 count as one.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

}  // namespace

std::vector<std::string> printedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const std::string& line : platform::text::splitLines(bytes)) lines.push_back(platform::text::gbkToUtf8(line));
  return lines;
}

int linesPerPage(int pageHeight, int lineHeight) {
  if (lineHeight <= 0) return 1;
  return std::max(1, (pageHeight - kPrintMargins) / lineHeight);
}

std::vector<std::vector<std::string>> paginate(const std::vector<std::string>& lines, int perPage) {
  std::vector<std::vector<std::string>> pages;
  const std::size_t size = static_cast<std::size_t>(std::max(1, perPage));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % size == 0) pages.emplace_back();
    pages.back().push_back(firstCharacters(lines[i], kPrintedColumns));
  }
  return pages;
}

}  // namespace viewer
