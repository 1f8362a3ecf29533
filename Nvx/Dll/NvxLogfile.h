#pragma once
// CNvxLogfile: appends formatted text to the log file, or to a handle the host gives when
// no file is named. Nothing is added to the text (line ends, times are the format's).

#include "Nvx/Dll/NvxPaths.h"

class NVX_API CNvxLogfile {
 public:
  // Keeps the handle and copies the path (at most 259 bytes, never half a character);
  // an empty path means the handle is written.
  static void SetLogfile(HANDLE handle, const char* path);
  // The number of characters written (the formatted text is cut at 1,024); 0 for a null
  // format, with neither file nor valid handle, or when the file cannot be opened or
  // another open holds it without sharing.
  static int WriteLogfile(const char* format, ...) __attribute__((format(printf, 1, 2)));
};
