/*
 * Checks and escapes text for systemd unit files, giving nullopt for what cannot be written. One
 * refused word refuses the whole command line; otherwise the words are escaped one by one and
 * joined with single blanks.
 */
#include "Components/Basics/SystemdUnitText.h"

namespace basics {

namespace {

// The cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative and so counting
// as control characters.
bool hasControlCharacter(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// An empty word needs quotes too, or it would vanish from the line and shift the arguments after
// it.
bool needsQuotes(std::string_view word) {
  return word.empty() || word.find_first_of(" \t\"'\\") != std::string_view::npos;
}

// systemd expands variables in the arguments only, specifiers in every word.
std::string commandWord(std::string_view word, bool program) {
  if (word == ";") return "\\;";
  const bool quoted = needsQuotes(word);
  std::string out = quoted ? "\"" : "";
  for (const char c : word) {
    if (c == '\\' || c == '"') out += '\\';
    // The argument 50%$x becomes 50%%$$x.
    if (c == '%' || (c == '$' && !program)) out += c;
    out += c;
  }
  if (quoted) out += '"';
  return out;
}

}  // namespace

std::optional<std::string> unitTextValue(std::string_view text) {
  if (hasControlCharacter(text) || (!text.empty() && text.back() == '\\')) return std::nullopt;
  std::string out;
  for (const char c : text) {
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

std::optional<std::string> unitCommandLine(const std::vector<std::string>& words) {
  if (words.empty() || words.front().empty() || words.front()[0] != '/') return std::nullopt;
  std::string line;
  for (const std::string& word : words) {
    if (hasControlCharacter(word)) return std::nullopt;
    if (!line.empty()) line += ' ';
    // The line is empty for the first word only, as that word begins with '/'; this is what marks
    // the program.
    line += commandWord(word, line.empty());
  }
  return line;
}

bool unitUserName(std::string_view name) {
  if (name.empty() || name.size() > 256 || name[0] == '-' || name[0] == '.') return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-'))
      return false;
  return true;
}

}  // namespace basics
