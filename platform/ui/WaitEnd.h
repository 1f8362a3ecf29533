#pragma once
// The end of a wait told while its box stays up: Cancel, Escape and closing tell the waiting
// work to end (finished, then accepted or rejected) once, turn the box's Cancel off and leave
// the box on the screen until the work has ended and hides it, so the user's input, held
// until then, is never taken by a window that looks ready.

class QDialog;
class QWidget;

namespace platform::ui {

// Tells box's end with result unless cancel is off already (the end was told); turns it off.
void TellWaitEnd(QDialog& box, QWidget& cancel, int result);

}  // namespace platform::ui
