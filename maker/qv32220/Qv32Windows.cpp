/*
 * Answers key state and free control ids from what the window layer keeps.
 */
#include "maker/qv32220/Qv32Windows.h"

#include "platform/ui/winapi/InputState.h"
#include "platform/ui/winapi/WindowQuery.h"

#include <algorithm>

namespace {
constexpr int kFirstFreeId = 1000;
}

int Qv32IsKeyDown(int virtualKey) { return platform::ui::isKeyDown(virtualKey) ? 1 : 0; }

int Qv32GetNextFreeDlgItemID(HWND parent) {
  std::vector<int> used = platform::ui::childControlIds(parent);
  // Sorted, one pass suffices: 1000, 1001, 1003 gives 1002, and duplicates or ids below 1000
  // change nothing.
  std::sort(used.begin(), used.end());
  int id = kFirstFreeId;
  for (int taken : used)
    if (taken == id) ++id;
    else if (taken > id) break;
  return id;
}
