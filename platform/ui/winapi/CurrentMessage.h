#pragma once
// The thread's record of the message being dispatched now (the framework's current
// message): the dispatcher writes it before a window procedure runs and puts the earlier
// record back afterwards, so code deep in a handler can ask what it is answering.

#include "platform/ui/winapi/WinTypes.h"

namespace platform::ui {

MSG& currentMessage();

// Writes the record for one dispatch and restores the earlier one when it goes.
class CurrentMessageScope {
 public:
  CurrentMessageScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  ~CurrentMessageScope();
  CurrentMessageScope(const CurrentMessageScope&) = delete;
  CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

 private:
  MSG saved_;
};

}  // namespace platform::ui
