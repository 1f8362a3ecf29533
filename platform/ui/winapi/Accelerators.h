#pragma once
// Accelerator tables (HACCEL): made from an array of entries, copied out, destroyed by
// their owner.

#include "platform/ui/winapi/WinTypes.h"

namespace platform::ui {

// A new table of count entries; null for a count below 1 or no entries.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
// With a null destination: the number of entries; else copies up to count entries and
// answers how many were copied. 0 for a null table.
int CopyAcceleratorTable(HACCEL table, ACCEL* destination, int count);
BOOL DestroyAcceleratorTable(HACCEL table);

}  // namespace platform::ui
