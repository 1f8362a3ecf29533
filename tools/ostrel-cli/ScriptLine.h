#pragma once
// One statement of an ostrel-cli script: a verb, a name and arguments. Words are separated by
// blanks; "…" quotes a word with blanks (\" and \\ inside). An unquoted whole number is an
// integer, an unquoted true or false a boolean, every other word text. A '#' that begins a
// word starts a comment.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrelcli {

struct Argument {
  enum class Kind { Integer, Boolean, Text } kind = Kind::Text;
  std::int32_t integer = 0;
  bool boolean = false;
  std::string text;  // UTF-8
};

struct ScriptLine {
  std::string verb;  // empty for a blank or comment line
  std::string name;
  std::vector<Argument> arguments;
};

// Empty with the reason in error for an unclosed quote or a number beyond 32 bits.
std::optional<ScriptLine> parseScriptLine(const std::string& line, std::string& error);

}  // namespace ostrelcli
