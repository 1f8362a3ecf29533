#pragma once
// Switchable debugger traces: a text goes to the debug output (standard error) only when
// its category shares a bit with the trace mask, a double word in the registry below
// HKEY_LOCAL_MACHINE. A change of that value is seen at the next trace call.

#include "Components/Basics/WinTypes.h"

#include <cstdint>

class CTraceUtil {
 public:
  // The running program's file name without folder and extension, into buffer (256 bytes
  // or more); gives buffer.
  static char* GetExeName(char* buffer);
  // Where the mask lives; reads it at once. True when the mask is non-zero.
  static bool SetRegistryKey(const CString& key, const CString& valueName);
  // Re-reads the mask when the registry changed since the last read; true when nothing
  // changed or the new mask is non-zero.
  static bool UpdateCategoryFlags();
  static void OutputString(std::uint32_t category, const char* text);
};
