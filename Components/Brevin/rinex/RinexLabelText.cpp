/*
 * A cursor finds a label in the header text and hands back the part of its line before it; a field
 * reader then takes columns or words from the front of that part. Both work on views into the
 * caller's text, so that text must outlive them. The cursor's position carries over between calls,
 * so the order of lookups decides which of several equal labels is found.
 */
#include "Components/Brevin/rinex/RinexLabelText.h"

#include "platform/text/Numbers.h"

#include <algorithm>
#include <cctype>

namespace RinexRaw {

// A tab does not separate words, though trimmedView strips it at the ends: "1\t2" is one word.
bool isSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

std::string_view trimmedView(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string trimmed(std::string_view text) { return std::string(trimmedView(text)); }

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

double fortranAtof(std::string_view word) {
  // Only the first 64 characters count; "1.5D-03" is parsed as "1.5E-03".
  std::string copy(word.substr(0, 64));
  std::replace_if(copy.begin(), copy.end(), [](char c) { return c == 'D' || c == 'd'; }, 'E');
  return platform::text::crtAtof(copy);
}

// Expects the offset of a label already found. In "A\nB LAB\nC" LAB stands at 4, so the line
// starts at 2, "B " is returned and the position becomes 8. Offset 0 is handled apart because
// labelPos - 1 would wrap.
std::optional<std::string_view> LabelCursor::foundAt(std::size_t labelPos, std::size_t labelSize) {
  std::size_t lineStart = text_.find_last_of("\r\n", labelPos == 0 ? 0 : labelPos - 1);
  lineStart = (lineStart == std::string_view::npos || labelPos == 0) ? 0 : lineStart + 1;
  std::size_t lineEnd = text_.find_first_of("\r\n", labelPos + labelSize);
  if (lineEnd == std::string_view::npos) {
    pos_ = text_.size();
  } else if (text_[lineEnd] == '\r' && lineEnd + 1 < text_.size() && text_[lineEnd + 1] == '\n') {
    pos_ = lineEnd + 2;
  } else {
    pos_ = lineEnd + 1;
  }
  return text_.substr(lineStart, labelPos - lineStart);
}

std::optional<std::string_view> LabelCursor::find(std::string_view label) {
  std::size_t at = text_.find(label, pos_);
  if (at == std::string_view::npos) at = text_.find(label);
  if (at == std::string_view::npos) {
    // A failed search sends the next one to the top, whereas findAfter leaves the position alone.
    pos_ = 0;
    return std::nullopt;
  }
  return foundAt(at, label.size());
}

std::optional<std::string_view> LabelCursor::findAfter(std::string_view label) {
  std::size_t at = text_.find(label, pos_);
  if (at == std::string_view::npos) return std::nullopt;
  return foundAt(at, label.size());
}

std::optional<std::string_view> LabelCursor::findFromStart(std::string_view label) {
  pos_ = 0;
  return find(label);
}

std::optional<std::string_view> LabelCursor::continuation(std::string_view label) {
  if (pos_ >= text_.size()) return std::nullopt;
  std::size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string_view::npos) end = text_.size();
  std::string_view line = text_.substr(pos_, end - pos_);
  std::size_t at = line.find(label);
  if (at == std::string_view::npos) return std::nullopt;
  return foundAt(pos_ + at, label.size());
}

std::string LabelFields::column(std::size_t width) {
  atWord_ = false;
  if (rest_.size() < width) {
    // A short remainder is dropped whole, so later reads find nothing.
    rest_ = {};
    return {};
  }
  std::string field = trimmed(rest_.substr(0, width));
  rest_.remove_prefix(width);
  return field;
}

// The returned word stays at the front of rest_ until the next call skips it. A column taken after
// a word therefore counts from that word's first character: once 12 is read from "12 34",
// column(3) gives "12".
std::optional<std::string_view> LabelFields::nextWord() {
  if (atWord_) {
    while (!rest_.empty() && !isSeparator(rest_.front())) rest_.remove_prefix(1);
  }
  while (!rest_.empty() && isSeparator(rest_.front())) rest_.remove_prefix(1);
  if (rest_.empty()) {
    atWord_ = false;
    return std::nullopt;
  }
  atWord_ = true;
  std::size_t end = 0;
  while (end < rest_.size() && !isSeparator(rest_[end])) ++end;
  return rest_.substr(0, end);
}

double LabelFields::number(bool* found) {
  auto w = nextWord();
  if (found) *found = w.has_value();
  return w ? fortranAtof(*w) : 0.0;
}

long LabelFields::whole(bool* found) {
  auto w = nextWord();
  if (found) *found = w.has_value();
  return w ? platform::text::crtAtol(*w) : 0;
}

std::string_view LabelFields::word() {
  auto w = nextWord();
  return w ? *w : std::string_view{};
}

}  // namespace RinexRaw
