#pragma once
// Which keys and mouse buttons are held now, by virtual-key code (VK_SHIFT, VK_LBUTTON,
// ...). The window layer's event filter (platform/ui, InputTracker) writes it from the
// events of the application; callers without Qt (the maker's base library) read it.
// Safe from any thread.

namespace platform::ui {

bool isKeyDown(int virtualKey);
void setKeyDown(int virtualKey, bool down);
// Every key up (a window losing the keyboard, a test starting afresh).
void releaseAllKeys();

}  // namespace platform::ui
