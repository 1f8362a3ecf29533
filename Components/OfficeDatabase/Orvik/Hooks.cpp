/*
 * Keeps the installed hooks and the count of quit requests in atomics, so one thread may install a
 * hook while another calls RequestQuit or ShowWaitCursor.
 */
#include "Components/OfficeDatabase/Orvik/Hooks.h"

#include <atomic>

namespace orvik {

namespace {
std::atomic<QuitRequestHook> quitHook{nullptr};
std::atomic<WaitCursorHook> cursorHook{nullptr};
std::atomic<int> quitRequests{0};
}  // namespace

void SetQuitRequestHook(QuitRequestHook hook) { quitHook = hook; }
void SetWaitCursorHook(WaitCursorHook hook) { cursorHook = hook; }

void RequestQuit(int exitCode) {
  ++quitRequests;
  // Loaded once into a local: a reset to nullptr between the test and the call cannot lead to a
  // null call.
  if (QuitRequestHook hook = quitHook.load()) hook(exitCode);
}

void ShowWaitCursor(bool busy) {
  if (WaitCursorHook hook = cursorHook.load()) hook(busy);
}

int QuitRequestCount() { return quitRequests.load(); }

}  // namespace orvik
