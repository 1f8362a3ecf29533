#pragma once
// Values written into systemd unit files so that systemd reads back exactly the value:
// never a second line, section or setting, never a specifier ("%n") or variable ("$HOME")
// expanded. Texts holding control characters cannot be written that way and are refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace basics {

// A free text setting (Description=): '%' doubled; nullopt for a control character or a
// trailing backslash (which would join the next line).
std::optional<std::string> unitTextValue(std::string_view text);

// An ExecStart= command line from its words: the program an absolute path, each word
// double-quoted where it holds blanks, quotes or backslashes (with \\ and \" inside), '%'
// doubled, '$' doubled in the arguments (systemd expands variables there only), a lone ";"
// written "\;". nullopt for no words, a relative program
// or a control character.
std::optional<std::string> unitCommandLine(const std::vector<std::string>& words);

// Whether name can stand in User=: a user name of letters, digits, '_', '.' and '-' that
// does not begin with '-' or '.', at most 256 bytes.
bool unitUserName(std::string_view name);

}  // namespace basics
