#pragma once
// What the office database library asks of the program that hosts it, without knowing
// any window: a quit request (the program's message loop ends with the exit code) and the
// wait cursor. A program installs its own; without one, a quit request is only recorded
// and the cursor is left alone.

namespace orvik {

using QuitRequestHook = void (*)(int exitCode);
using WaitCursorHook = void (*)(bool busy);

// nullptr restores the default.
void SetQuitRequestHook(QuitRequestHook hook);
void SetWaitCursorHook(WaitCursorHook hook);

void RequestQuit(int exitCode);
void ShowWaitCursor(bool busy);
// How many quit requests this process made (for programs that poll instead of a hook).
int QuitRequestCount();

}  // namespace orvik
