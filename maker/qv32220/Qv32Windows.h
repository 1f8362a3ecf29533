#pragma once
// What the maker's base library answers about keys and windows, without a toolkit: the
// key and button state the window layer keeps, and free control ids of a window.

#include "platform/ui/winapi/WinTypes.h"

// Non-zero while the key or mouse button with that virtual-key code is held.
int Qv32IsKeyDown(int virtualKey);
// The lowest id from 1000 up that no child control of parent uses.
int Qv32GetNextFreeDlgItemID(HWND parent);
