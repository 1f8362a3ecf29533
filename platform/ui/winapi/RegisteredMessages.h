#pragma once
// RegisterWindowMessage: a message number for a name, from 0xC000 up, equal in every
// process of the user. The numbers live in one table file in the user's run-time folder
// ("window-messages", one "C0A3 NAME" line each), read and extended under its lock, so
// two processes that register the same name at once get the same number. Names are
// matched without regard to case, as the system's atom table does. 0 when the name is
// empty or too long, the table is full (0xFFFF reached) or cannot be kept.

#include "platform/ui/winapi/WinTypes.h"

#include <map>
#include <string>
#include <string_view>

namespace platform::ui {

inline constexpr UINT kFirstRegisteredMessage = 0xC000;
inline constexpr std::size_t kMaxMessageNameLength = 255;

UINT RegisterWindowMessage(std::string_view name);

// The table text parsed: name (upper case) to number. Lines that are not "XXXX NAME" with a
// number in 0xC000..0xFFFF and a name of at most 255 bytes, and repeated names or numbers,
// are skipped.
std::map<std::string, UINT> parseMessageTable(std::string_view text);

}  // namespace platform::ui
