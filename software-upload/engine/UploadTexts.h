#pragma once
// The program's string table (module "Fenlo") as the engine uses it.

#include "platform/prompt/Prompt.h"

#include <string>

namespace upload {

// Text of id in code page 936, as the engine keeps its strings; "" when missing.
std::string text(unsigned id);
// The same text in UTF-8, for message boxes.
std::string textUtf8(unsigned id);
// Shows the text of id in a message box with an OK button.
void showMessage(unsigned id);
// The same for a success: the box carries the information icon, not the warning.
void showSuccess(unsigned id);
// "A file read error occurred during the transfer." (the loaders' own text, not in the table).
void showFileReadError();
// The file name of a path (after its last separator) in small letters, as the loaders show it.
std::string lowerFileName(const std::string& path);
// The step text of a transfer: "正在加载：", a blank and the file's lower-case name (UTF-8, the
// name's own bytes; for CProgressReporter::BeginFileStep).
std::string loadingText(const std::string& path);
// The UTF-8 text of id with "%1" and "%2" replaced by a1 and a2 (UTF-8).
std::string formatUtf8(unsigned id, const std::string& a1, const std::string& a2 = std::string());
// Shows a UTF-8 text (stringId: the id it came from, 0 when composed) and gives the answer:
// a notice, or the question of its descriptor.
platform::prompt::Answer ask(const std::string& utf8, platform::prompt::Icon icon, unsigned stringId = 0);
platform::prompt::Answer ask(const platform::prompt::Question& question, const std::string& utf8,
                             platform::prompt::Icon icon, unsigned stringId = 0);

}  // namespace upload
