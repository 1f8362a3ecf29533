#pragma once
// MessageBox/AfxMessageBox type words (MB_ICONEXCLAMATION, ...) as the call sites pass them,
// turned into the prompt port's icon. The buttons of a question and the one Enter presses
// come from its descriptor (platform/prompt/Question.h), never from the type word, so no
// question is asked with Windows' first button as the default by omission.

#include "platform/prompt/Prompt.h"

#include <string>

namespace platform::ui {

enum : unsigned {
  MB_OK = 0x00,
  MB_ICONHAND = 0x10, MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
  MB_ICONINFORMATION = 0x40,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

prompt::Icon iconOf(unsigned type);

// AfxMessageBox(text, type): text and caption UTF-8; an empty caption is the program's name.
// A notice; type gives its icon.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK, const std::string& caption = "");
// AfxMessageBox(id, type): the text of id in the current string module.
int AfxMessageBox(unsigned stringId, unsigned type = MB_OK);
// The same for a question: its buttons and default are question's, type gives the icon.
int AfxMessageBox(const prompt::Question& question, const std::string& text, unsigned type,
                  const std::string& caption = "");
int AfxMessageBox(const prompt::Question& question, unsigned stringId, unsigned type);

}  // namespace platform::ui
