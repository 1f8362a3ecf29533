/*
 * Builds its editing on std::string's own insert, erase, assign and append, which change the
 * object in place. The number setters format into a local buffer and go through Insert at position
 * 0. Methods that return by value hand back a copy, so a further call chained on the result edits
 * that copy; those that return a reference can be chained on the string itself. Null C strings
 * count as empty text.
 */
#include "software-upload/engine/StringPlus.h"

#include "software-upload/engine/UploadTexts.h"

#include <algorithm>
#include <cstdio>

namespace upload {

CStringPlus CStringPlus::LoadFromResource(unsigned id) { return CStringPlus(text(id)); }

CStringPlus CStringPlus::SetShort(std::int16_t value) { return SetInt(value); }

CStringPlus CStringPlus::SetInt(std::int32_t value) {
  // The longest value, "-2147483648", takes 11 characters and the terminator, so 16 bytes are
  // enough.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%i", static_cast<int>(value));
  return Insert(0, buffer);
}

CStringPlus CStringPlus::SetLong(std::int32_t value) { return SetInt(value); }

CStringPlus CStringPlus::SetULong(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(value));
  return Insert(0, buffer);
}

CStringPlus CStringPlus::Insert(int position, const std::string& text) {
  // The negative position is raised to 0 before the cast; cast first, -1 would become a huge
  // number and end up at the end of the text.
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(position, 0)), size());
  insert(at, text);
  return *this;
}

CStringPlus CStringPlus::Insert(int position, const char* text) {
  return Insert(position, std::string(text != nullptr ? text : ""));
}

CStringPlus& CStringPlus::Delete(int position, int count) {
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(position, 0)), size());
  // Since at is at most size(), the subtraction cannot wrap. With "abcde", position 3 and count
  // 10, at is 3 and n is 2, which leaves "abc".
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), size() - at);
  erase(at, n);
  shrink_to_fit();
  return *this;
}

CStringPlus& CStringPlus::Assign(const std::string& text) {
  std::string::assign(text);
  return *this;
}

CStringPlus& CStringPlus::Assign(const char* text) { return Assign(std::string(text != nullptr ? text : "")); }

CStringPlus& CStringPlus::Append(const std::string& text) {
  std::string::append(text);
  return *this;
}

CStringPlus& CStringPlus::AppendText(const std::string& text) { return Append(text); }

CStringPlus& CStringPlus::Append(const char* text) { return Append(std::string(text != nullptr ? text : "")); }

CStringPlus CStringPlus::Concat(const std::string& first, const std::string& second) {
  return CStringPlus(first + second);
}

CStringPlus CStringPlus::ConcatText(const char* first, const std::string& second) {
  return CStringPlus(std::string(first != nullptr ? first : "") + second);
}

platform::prompt::Answer CStringPlus::ShowMessage(const platform::prompt::Question& question, platform::prompt::Icon icon,
                                                  const std::string& caption) const {
  return platform::prompt::askGbk(question, *this, caption, icon);
}

}  // namespace upload
