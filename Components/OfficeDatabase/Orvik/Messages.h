#pragma once
// The library's messages: its own string table (strings.txt), a built-in text when an id
// is missing, shown through platform/prompt.

#include <string>

namespace orvik {

inline constexpr unsigned kMessageDatabaseException = 1;
inline constexpr unsigned kMessageOtherApplication = 2;
inline constexpr unsigned kMessageOldComponent = 3;

enum class MessageIcon { None, Error };

// The text of id in the library's table, else its built-in text.
std::string MessageText(unsigned id);
void ShowMessage(unsigned id, MessageIcon icon);
void ShowText(const std::string& text, unsigned id, MessageIcon icon);

}  // namespace orvik
