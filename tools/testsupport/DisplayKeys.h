#pragma once
// A key of the keyboard as the X server itself takes it (the XTest extension): the window
// system hands it to whichever window the window manager has given the focus, through the
// shortcut map and the focus widget as a real key goes, where Qt Test's keys are handed to a
// widget the test picks. For the HandTable's rows, where what the key reaches is the question.

#include <Qt>

namespace testsupport {

// Presses and releases key (Escape, Return, Space, Tab) on the X server of this program's
// display; false when the display or the key cannot take it.
bool pressOnDisplay(Qt::Key key);

}  // namespace testsupport
