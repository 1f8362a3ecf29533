/*
 * Converts between GBK text and file-system paths by strict conversion, passing a failure on as an
 * empty optional.
 */
#include "platform/text/GbkPath.h"

#include "platform/text/Codepage.h"
#include "platform/text/ShownName.h"

namespace platform::text {

std::optional<std::filesystem::path> pathFromGbk(std::string_view gbk) {
  auto utf8 = gbkToUtf8Strict(gbk);
  if (!utf8) return std::nullopt;
  return std::filesystem::path(std::move(*utf8));
}

// native() is a narrow string on POSIX systems, so the path's bytes reach the conversion
// unchanged.
std::optional<std::string> gbkFromPath(const std::filesystem::path& path) { return utf8ToGbkStrict(path.native()); }

std::optional<std::string> gbkFromDiskName(std::string_view name) { return utf8ToGbkStrict(shownName(name)); }

}  // namespace platform::text
