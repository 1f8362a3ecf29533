/*
 * Moves the cursor over white space, digit groups and quoted text, leaving it in place when a
 * digit or quoted read fails.
 */
#include "format/engine/FrtLineScanner.h"

#include "format/engine/FrtQuotedText.h"

bool FrtLineScanner::IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void FrtLineScanner::SkipSpace() {
  while (!AtEnd() && IsSpace(line_[pos_])) ++pos_;
}

bool FrtLineScanner::ReadDigits(std::size_t count, unsigned& value) {
  unsigned result = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // At gives '\0' past the end, so a line that is too short fails here too.
    const char c = At(pos_ + i);
    if (c < '0' || c > '9') return false;
    result = result * 10 + static_cast<unsigned>(c - '0');
  }
  pos_ += count;
  value = result;
  return true;
}

bool FrtLineScanner::ReadQuotedText(std::string& text) {
  if (Peek() != '"') return false;
  // The next quote closes the text, because quotes inside it are stored as code 19.
  const std::size_t close = line_.find('"', pos_ + 1);
  if (close == std::string_view::npos) return false;
  text = FrtDecodeQuotedText(line_.substr(pos_ + 1, close - pos_ - 1));
  pos_ = close + 1;
  return true;
}
