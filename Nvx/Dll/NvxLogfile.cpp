#include "Nvx/Dll/NvxLogfile.h"

#include "platform/fs/AnsiPath.h"
#include "platform/fs/AppendFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/fs/FileFromText.h"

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
  va_list arguments;
  va_start(arguments, format);
  const CString text = platform::text::gbkLeft(platform::text::crtVFormat(format, arguments), kFormatBuffer);
  va_end(arguments);
  if (logPath.empty()) {
    const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(logHandle));
    return platform::fs::writeExactly(fd, text.data(), text.size()) ? static_cast<int>(text.size()) : 0;
  }
  // Appended through platform/fs, on disk before the answer: never through a link, never to a
  // file another open holds (the log is written unshared), made when missing; what the disk
  // cannot take is taken back.
  const std::string native = platform::fs::pathOfGbkText(logPath).native();
  if (native.empty()) return 0;
  const platform::fs::Result appended =
      platform::fs::appendOrCreate(native, text, platform::fs::appendingTo(platform::fs::readsNothing()));
  return appended ? static_cast<int>(text.size()) : 0;
}
