#pragma once
// MessageBox/AfxMessageBox type words (MB_OK, MB_ICONEXCLAMATION, ...) as the call sites pass
// them, turned into the prompt port's buttons and icon.

#include "platform/prompt/Prompt.h"

#include <string>

namespace platform::ui {

enum : unsigned {
  MB_OK = 0x00, MB_OKCANCEL = 0x01, MB_ABORTRETRYIGNORE = 0x02, MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04, MB_RETRYCANCEL = 0x05,
  MB_ICONHAND = 0x10, MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFBUTTON4 = 0x300,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

prompt::Buttons buttonsOf(unsigned type);
prompt::Icon iconOf(unsigned type);
// The button a MB_DEFBUTTONn bit makes the default: the nth of the box's buttons; the first
// where no bit is set or the box has fewer buttons, as Windows makes it.
prompt::Answer defaultButtonOf(unsigned type);

// AfxMessageBox(text, type): text and caption UTF-8; an empty caption is the program's name.
// The type's buttons, icon and default button (MB_DEFBUTTONn) are the box's.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK, const std::string& caption = "");
// AfxMessageBox(id, type): the text of id in the current string module.
int AfxMessageBox(unsigned stringId, unsigned type = MB_OK);

}  // namespace platform::ui
