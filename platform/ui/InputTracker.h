#pragma once
// Keeps the key and mouse-button state of platform/ui/winapi/InputState.h up to date: an
// event filter on the application that notes every key and button press and release it
// sees (the modifiers from each event as well), and lets every key go when the
// application loses the keyboard. Installed once, by the program object and by the
// window layer; a second install changes nothing.

namespace platform::ui {

void installInputTracker();

}  // namespace platform::ui
