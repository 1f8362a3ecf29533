/*
 * Holds one atomic flag per virtual-key code, so threads need no lock.
 */
#include "platform/ui/winapi/InputState.h"

#include <array>
#include <atomic>

namespace platform::ui {

namespace {

std::array<std::atomic<bool>, 256>& keys() {
  static std::array<std::atomic<bool>, 256> held{};
  return held;
}

}  // namespace

// Codes outside 1 to 255 read as up.
bool isKeyDown(int virtualKey) {
  return virtualKey > 0 && virtualKey < 256 && keys()[static_cast<unsigned>(virtualKey)].load();
}

void setKeyDown(int virtualKey, bool down) {
  if (virtualKey > 0 && virtualKey < 256) keys()[static_cast<unsigned>(virtualKey)].store(down);
}

// Clears flag by flag; a concurrent reader may still see some keys down.
void releaseAllKeys() {
  for (auto& key : keys()) key.store(false);
}

}  // namespace platform::ui
