#pragma once
// Cursors as the window code names them: the system's standard cursors by id and
// SetCursor, which gives the cursor to the window whose message is being dispatched (the
// window asking in WM_SETCURSOR).

#include "platform/ui/winapi/WinTypes.h"

namespace platform::ui {

enum : int { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_SIZENWSE = 32642, IDC_SIZENESW = 32643 };

// LoadCursor(NULL, id): null for an id the system has no cursor for.
HCURSOR LoadStandardCursor(int id);
// The previous cursor of that window (null when it had none or no message is dispatched).
HCURSOR SetCursor(HCURSOR cursor);

}  // namespace platform::ui
