#pragma once
// The program's string table (module "Fenlo") as the engine uses it.

#include <string>

namespace upload {

// Text of id in code page 936, as the engine keeps its strings; "" when missing.
std::string text(unsigned id);
// The same text in UTF-8, for message boxes.
std::string textUtf8(unsigned id);
// Shows the text of id in a message box with an OK button.
void showMessage(unsigned id);

}  // namespace upload
