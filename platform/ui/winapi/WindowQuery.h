#pragma once
// What code without Qt may ask of the window layer about a window: the control ids of its
// children. platform/ui puts its answer in place when its first window handle is made;
// until then a window has no children.

#include "platform/ui/winapi/WinTypes.h"

#include <vector>

namespace platform::ui {

class WindowQuery {
 public:
  virtual ~WindowQuery() = default;
  virtual std::vector<int> childControlIds(HWND parent) const = 0;
};

void setWindowQuery(const WindowQuery* query);
std::vector<int> childControlIds(HWND parent);

}  // namespace platform::ui
