#pragma once
// A frame the user cannot drag, as a Windows dialog's or progress window's: from its showing
// on (a size the window is to have is given before it shows), the window keeps the size it
// shows with (the size its template gave it, or its layout's
// where the template left the size to the layout) and grows only where its own controls come
// to need more room, never past the screen's free area; a window manager then offers neither resizing (no grip strip under the
// buttons) nor maximising. Hidden, the window is free to take a new size before it shows
// again. A window drawn without a frame, one with a size grip, and a maximised one are left
// as they are.

class QWidget;

namespace platform::ui {

void KeepFrameFixed(QWidget& window);

// Gives every dialog of the program a fixed frame as it shows (a dialog built on Qt's dialog
// directly included), but the file dialog and the print preview, which the user sizes. Set
// up with the program's look.
void KeepDialogFramesFixed();

}  // namespace platform::ui
