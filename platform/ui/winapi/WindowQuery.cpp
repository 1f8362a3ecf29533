/*
 * Forwards window questions to the installed query object, which is borrowed and must stay alive
 * while it is installed.
 */
#include "platform/ui/winapi/WindowQuery.h"

#include <atomic>

namespace platform::ui {

namespace {
std::atomic<const WindowQuery*> installed{nullptr};
}

void setWindowQuery(const WindowQuery* query) { installed.store(query); }

std::vector<int> childControlIds(HWND parent) {
  const WindowQuery* query = installed.load();
  return query ? query->childControlIds(parent) : std::vector<int>{};
}

}  // namespace platform::ui
