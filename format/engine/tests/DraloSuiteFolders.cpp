/*
 * Loads the shipped profile and template files as raw bytes and edits such texts by whole lines.
 * Each editing function finds its line through findLine, cuts at line starts and returns a new
 * text. If the line is absent, it fails the running test and hands back the text unchanged.
 */
#include "DraloSuiteFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace format::test {

namespace {

// A file that cannot be opened gives an empty text here, so the failure only shows later, for
// example as a missing line.
std::string readSource(const std::string& relative) {
  std::ifstream in(std::string(TERRAK_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Start of the line `line` (matched whole, CR LF or LF ended), or npos.
std::size_t findLine(const std::string& text, const std::string& line) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // The end > start test keeps an empty line from looking at the character before its own start.
    std::size_t contentEnd = (end > start && text[end - 1] == '\r') ? end - 1 : end;
    if (text.compare(start, contentEnd - start, line) == 0 && contentEnd - start == line.size()) return start;
    start = end + 1;
  }
  return std::string::npos;
}

// An unterminated last line ends at text.size(), so the result always fits substr.
std::size_t lineEnd(const std::string& text, std::size_t start) {
  std::size_t end = text.find('\n', start);
  return end == std::string::npos ? text.size() : end + 1;
}

}  // namespace

std::string shippedProfile() { return readSource("format/engine/data/Dralo.ini"); }
std::string shippedTemplates() { return readSource("format/engine/data/Dralo.tpl"); }

std::string replaceLine(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = findLine(text, from);
  if (start == std::string::npos) {
    ADD_FAILURE() << "no line '" << from << "'";
    return text;
  }
  std::string result = text.substr(0, start);
  if (!to.empty()) result += to + "\r\n";
  return result + text.substr(lineEnd(text, start));
}

std::string insertLineAfter(const std::string& text, const std::string& after, const std::string& line) {
  const std::size_t start = findLine(text, after);
  if (start == std::string::npos) {
    ADD_FAILURE() << "no line '" << after << "'";
    return text;
  }
  const std::size_t next = lineEnd(text, start);
  return text.substr(0, next) + line + "\r\n" + text.substr(next);
}

std::string removeSection(const std::string& text, const std::string& header) {
  const std::size_t start = findLine(text, header);
  if (start == std::string::npos) {
    ADD_FAILURE() << "no section " << header;
    return text;
  }
  // The section reaches to the next line that begins with '[', so blank and comment lines in
  // between go with it.
  std::size_t end = lineEnd(text, start);
  while (end < text.size() && text[end] != '[') end = lineEnd(text, end);
  return text.substr(0, start) + text.substr(end);
}

}  // namespace format::test
