#pragma once
// CNvxLeapSecondTable: the process's GPS - UTC offsets by day (MJD key, offset in days),
// reached through CNvxTimeHelper's leap-second operations. Its built-in rows are the GPS
// origin (0 s from 1980-01-01) and the rows of Basics' GPS-UTC table; rows added later are
// kept in the library INI file, entry "KnownLeapSeconds" of section "LeapSeconds": Base64 of
// 16-byte rows (key, value: little-endian doubles) in key order, built-in rows included.
// Loaded on first use; a stored row never replaces a row of the same day, a partial row at
// the end of the entry is dropped.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <map>

class NVX_API CNvxLeapSecondTable {
 public:
  using Rows = std::map<double, double>;

  // The table, loaded when found empty.
  static Rows& Loaded();
  // The highest built-in offset in whole seconds (18 since 2017).
  static long LastBuiltInSeconds();
  // Writes every row; the INI write's answer.
  static BOOL Save();
  // Empties the table (library unload); the next use loads it again.
  static void Unload();
  // The stored text of rows, and the rows a stored text gives: whole rows whose key is a
  // finite whole day and whose value is finite (the first row of a key wins).
  static CString Encode(const Rows& rows);
  static Rows Decode(const CString& text);
};
