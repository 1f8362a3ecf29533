#include "Nvx/Dll/NvxLogfile.h"

#include "platform/fs/Descriptor.h"
#include "platform/fs/ShareLock.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"

#include <cstdarg>
#include <cstdint>
#include <unistd.h>

namespace {

constexpr std::size_t kPathField = 260;
constexpr std::size_t kFormatBuffer = 1024;

HANDLE logHandle = INVALID_HANDLE_VALUE;
CString logPath;

}  // namespace

void CNvxLogfile::SetLogfile(HANDLE handle, const char* path) {
  logHandle = handle;
  logPath = platform::text::gbkLeft(path ? path : "", kPathField - 1);
}

int CNvxLogfile::WriteLogfile(const char* format, ...) {
  if (!format) return 0;
  if (logPath.empty() && (logHandle == nullptr || logHandle == INVALID_HANDLE_VALUE)) return 0;
  HANDLE file = logHandle;
  if (!logPath.empty()) {
    file = NvxFileOpen(logPath, GENERIC_WRITE, 4, FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE) return 0;
    // Opened without sharing: a file another open holds is no log to write now.
    const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(file));
    if (!platform::fs::lockForSharing(fd, true, 0) || !NvxFileSeekEnd(file)) {
      NvxFileClose(file);
      return 0;
    }
  }
  va_list arguments;
  va_start(arguments, format);
  const CString text = platform::text::gbkLeft(platform::text::crtVFormat(format, arguments), kFormatBuffer);
  va_end(arguments);
  const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(file));
  const bool written = platform::fs::writeExactly(fd, text.data(), text.size());
  if (!logPath.empty()) {
    ::fdatasync(fd);
    NvxFileClose(file);
  }
  return written ? static_cast<int>(text.size()) : 0;
}
