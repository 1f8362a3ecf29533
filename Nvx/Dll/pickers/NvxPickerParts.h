#pragma once
// What the date/time and the time-span control share: the window's enabled state following
// read-only mode and back, and the in-place rectangle over a cell.

#include "Nvx/Dll/NvxInputControl.h"

// The mix-in's read-only switch, then the window disabled for read-only, enabled otherwise.
void NvxPickerSetReadOnly(CWnd& window, CNvxInputControl& control, int readOnly);
// After WM_ENABLE: read-only mode follows the window's new state.
void NvxPickerFollowEnable(CNvxInputControl& control, WPARAM enabled);
// The cell moved up by the mix-in's move-up for a control textHeight + 4 high, textHeight + 6
// high, at least width wide; result is the same rectangle.
void NvxPickerInlineRect(CNvxInputControl& control, CRect& rect, CRect& result, long width, long textHeight);
