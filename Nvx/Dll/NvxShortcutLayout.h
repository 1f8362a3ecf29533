#pragma once
// The shortcut bar's geometry as plain functions: a button's size from its label's extents,
// the buttons and the active bar's window along the control, and the label's box inside a
// button (rotated labels run upward).
#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <vector>

struct NvxShortcutButtonSize {
  CSize size;
  int extent = 0;  // the size along the stacking direction
};
// The wider extent (or, as wide, the higher) of the two fonts' label extents, 5 pixels
// added each way; side by side (showVertical false) width and height trade places.
NVX_API NvxShortcutButtonSize NvxShortcutButton(CSize inactiveExtent, CSize activeExtent, bool showVertical);

struct NvxShortcutPlace {
  CRect button;
  CRect window;
};
// Buttons one after the other from 0; the active bar's window takes what the buttons leave
// free (never below 0) right after its button, every other window gets 0.
NVX_API std::vector<NvxShortcutPlace> NvxShortcutLayout(const std::vector<int>& buttonExtents, UINT active,
                                                        CSize client, bool showVertical);

// The box a label of extent text (measured along the text) is drawn from: the button less
// 4 along the text and 2 across it, centred where the text is smaller. Rotated, the text is
// drawn from the box's left and bottom.
NVX_API CRect NvxShortcutLabelBox(const CRect& button, CSize text, bool rotated);
