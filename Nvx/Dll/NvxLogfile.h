#pragma once
// CNvxLogfile: appends formatted text to the log file, or to a handle the host gives when
// no file is named. Nothing is added to the text (line ends, times are the format's). The
// file is appended to through platform/fs's append (AppendFile.h): never through a link,
// never while another open holds it, made when missing, on disk before the answer.

#include "Nvx/Dll/NvxPaths.h"

class NVX_API CNvxLogfile {
 public:
  // Keeps the handle and copies the path (at most 259 bytes, never half a character);
  // an empty path means the handle is written.
  static void SetLogfile(HANDLE handle, const char* path);
  // The number of characters written (the formatted text is cut at 1,024); 0 for a null
  // format, with neither file nor valid handle, or when the file cannot be opened (a link,
  // no regular file), another open holds it, or the disk does not take the text (which is
  // then taken back).
  static int WriteLogfile(const char* format, ...) __attribute__((format(printf, 1, 2)));
};
