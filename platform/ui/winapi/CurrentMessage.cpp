/*
 * Keeps one MSG per thread and swaps its contents for the length of a scope; nested scopes must
 * end in reverse order.
 */
#include "platform/ui/winapi/CurrentMessage.h"

namespace platform::ui {

MSG& currentMessage() {
  thread_local MSG record;
  return record;
}

CurrentMessageScope::CurrentMessageScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    : saved_(currentMessage()) {
  MSG& now = currentMessage();
  now.hwnd = hwnd;
  now.message = message;
  now.wParam = wParam;
  now.lParam = lParam;
}

CurrentMessageScope::~CurrentMessageScope() { currentMessage() = saved_; }

}  // namespace platform::ui
