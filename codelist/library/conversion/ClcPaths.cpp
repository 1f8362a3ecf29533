// ClcSplitPath and ClcCurrentMjd.

#include "codelist/library/conversion/ClcConverter.h"

#include "maker/tarn025/Tarn025.h"
#include "platform/fs/Path.h"
#include "platform/process/Clock.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>

namespace clc {
namespace {

// The limit is the shared constant, not the real size of the buffer, so a caller must supply at
// least kClcPathSize bytes. The longest text that fits is one byte shorter, as the terminator is
// copied too; an empty text writes just that terminator.
bool copyInto(const std::string& text, char* buffer) {
  if (text.size() >= static_cast<std::size_t>(kClcPathSize)) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

// Joined again, the three parts give the path back, since the dot stays with the extension. A name
// such as ".profile" gives an empty stem, and "a.tar.gz" splits into "a.tar" and ".gz". When a
// part is too long, the parts before it are already in their buffers.
int ClcSplitPath(const char* path, char* folder, char* name, char* extension) {
  if (!path || !folder || !name || !extension) return ClcMissingArgument;
  const std::string whole = path;
  const std::string file = platform::fs::fileName(whole);
  std::string folderPart = whole.substr(0, whole.size() - file.size());
  std::string rest = file;
  if (folderPart.empty() && whole.size() >= 2 && whole[1] == ':') {  // "C:name.ext"
    folderPart = whole.substr(0, 2);
    rest = whole.substr(2);
  }
  const std::size_t dot = rest.rfind('.');
  const std::string stem = dot == std::string::npos ? rest : rest.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : rest.substr(dot);
  return copyInto(folderPart, folder) && copyInto(stem, name) && copyInto(ext, extension) ? ClcOk : ClcFailed;
}

double ClcCurrentMjd() {
  const std::time_t now = std::chrono::system_clock::to_time_t(platform::process::clock().now());
  // The fields are local time; tm counts years from 1900 and months from 0, so 126 and 11 become
  // 2026 and 12. The remainder turns a leap second, 60, into 0.
  std::tm local{};
  localtime_r(&now, &local);
  const _IVR_DATIME dateTime{static_cast<std::int16_t>(local.tm_year + 1900), static_cast<std::int16_t>(local.tm_mon + 1),
                             static_cast<std::int16_t>(local.tm_mday),        static_cast<std::int16_t>(local.tm_hour),
                             static_cast<std::int16_t>(local.tm_min),         static_cast<std::int16_t>(local.tm_sec % 60),
                             0};
  double mjd = 0.0;
  TRN_DTtoMJD(&dateTime, &mjd);
  return mjd;
}

}  // namespace clc
