#pragma once
// Cursors as the window code names them: the system's standard cursors by id and
// SetCursor, which gives the cursor to the window whose message is being dispatched (the
// window asking in WM_SETCURSOR).

#include "platform/ui/winapi/ResourceModule.h"
#include "platform/ui/winapi/WinTypes.h"

#include <QCursor>

namespace platform::ui {

enum : int { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_SIZENWSE = 32642, IDC_SIZENESW = 32643 };

// LoadCursor(NULL, id): null for an id the system has no cursor for.
HCURSOR LoadStandardCursor(int id);
// The previous cursor of that window (null when it had none or no message is dispatched).
HCURSOR SetCursor(HCURSOR cursor);

// A module's cursor resources: the bytes of Windows cursor files (.cur), kept beside its
// other resources under their own type.
inline constexpr ResourceType kCursorResource = static_cast<ResourceType>(16);
// LoadCursor(module, id): the module's cursor, its hot spot that of the file's first
// picture (kept inside the picture); null when the module has no such cursor or its file
// is damaged. A loaded cursor is freed with DestroyCursor.
HCURSOR LoadCursor(HINSTANCE module, unsigned id);
bool DestroyCursor(HCURSOR cursor);
// The Qt cursor of a standard or loaded cursor; the arrow for null or an unknown id.
QCursor qtCursorOf(HCURSOR cursor);

}  // namespace platform::ui
