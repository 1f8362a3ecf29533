#pragma once
// The platform's reasons inside messages: platform/fs, serial and profile and the C library
// say why something failed in English ("cannot write /a/b: it is a FIFO, not a regular
// file"); a program shows them in its own language from one table (platform/ui
// PlatformReasons.h). The program's window library installs that table here when the program
// starts, so an engine, which has no window, puts a reason into its message as the program
// shows it. Without a table a reason shows as it came, its names as they read. UTF-8.

#include <string>

namespace platform::prompt {

using ReasonTable = std::string (*)(const std::string& reason);

void setReasonTable(ReasonTable table);
std::string shownReason(const std::string& reason);

}  // namespace platform::prompt
