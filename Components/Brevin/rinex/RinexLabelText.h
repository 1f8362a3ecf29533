#pragma once
// Finding the labels of a RINEX 2 header and taking fields from a label's text: columns
// counted from the remaining text, numbers as blank-separated words (Fortran D exponents
// read as E), whole numbers as atol reads them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace RinexRaw {

// A label search position inside the header text. A label is looked for from the position,
// then once more from the beginning; found, its line's text before the label is given and the
// position moves to the next line.
class LabelCursor {
 public:
  explicit LabelCursor(std::string_view text) : text_(text) {}

  std::optional<std::string_view> find(std::string_view label);
  std::optional<std::string_view> findFromStart(std::string_view label);
  // As find, but only after the position: for labels that stand on several lines.
  std::optional<std::string_view> findAfter(std::string_view label);
  // The line after the one found last when it carries `label` too (a continuation line): its
  // text before the label; the position moves past it. Nothing otherwise, and no move.
  std::optional<std::string_view> continuation(std::string_view label);

 private:
  std::optional<std::string_view> foundAt(std::size_t labelPos, std::size_t labelSize);

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The fields of one label's text, taken from the front.
class LabelFields {
 public:
  explicit LabelFields(std::string_view text) : rest_(text) {}

  // The next `width` columns, trimmed; empty when the text ends before the last column.
  std::string column(std::size_t width);
  // The next word as a real number (E or D exponent) or whole number; 0 when no word is left.
  double number(bool* found = nullptr);
  long whole(bool* found = nullptr);
  // The next word itself ("" when none).
  std::string_view word();
  std::string_view rest() const { return rest_; }

 private:
  std::optional<std::string_view> nextWord();

  std::string_view rest_;
  bool atWord_ = false;  // the text begins with the word read last
};

bool isSeparator(char c);
std::string trimmed(std::string_view text);
std::string_view trimmedView(std::string_view text);
std::string upper(std::string_view text);
// atof of a Fortran number: the exponent letter D or d read as E.
double fortranAtof(std::string_view word);

}  // namespace RinexRaw
