/*
 * Keeps each table as a heap-allocated vector behind the opaque HACCEL, so a handle must be
 * destroyed once and not used afterwards.
 */
#include "platform/ui/winapi/Accelerators.h"

#include <algorithm>
#include <vector>

struct HACCEL__ {
  std::vector<ACCEL> entries;
};

namespace platform::ui {

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count < 1) return nullptr;
  return new HACCEL__{std::vector<ACCEL>(entries, entries + count)};
}

int CopyAcceleratorTable(HACCEL table, ACCEL* destination, int count) {
  if (!table) return 0;
  const int size = static_cast<int>(table->entries.size());
  if (!destination) return size;
  // A negative count copies nothing; a count of 10 on a table of 3 copies 3.
  const int copied = std::clamp(count, 0, size);
  std::copy_n(table->entries.begin(), copied, destination);
  return copied;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  if (!table) return FALSE;
  delete table;
  return TRUE;
}

}  // namespace platform::ui
