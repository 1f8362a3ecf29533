#pragma once
// A cursor over one line of a format file, with the small reads both file forms share.

#include <cstddef>
#include <string>
#include <string_view>

class FrtLineScanner {
 public:
  explicit FrtLineScanner(std::string_view line, std::size_t position = 0) : line_(line), pos_(position) {}

  bool AtEnd() const { return pos_ >= line_.size(); }
  char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }
  char At(std::size_t index) const { return index < line_.size() ? line_[index] : '\0'; }
  std::size_t Position() const { return pos_; }
  void Advance(std::size_t count = 1) { pos_ += count; }
  std::string_view Rest() const { return AtEnd() ? std::string_view() : line_.substr(pos_); }

  // White space as the C library's isspace sees it in the "C" locale.
  static bool IsSpace(char c);
  void SkipSpace();
  // Reads exactly count decimal digits; false (cursor unchanged) when any is not a digit.
  bool ReadDigits(std::size_t count, unsigned& value);
  // At an opening quote: reads up to the closing quote and decodes the text between them;
  // false when the cursor is not on a quote or the closing quote is missing.
  bool ReadQuotedText(std::string& text);

 private:
  std::string_view line_;
  std::size_t pos_;
};
