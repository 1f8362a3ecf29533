#include "platform/fs/AnsiPath.h"

#include "platform/fs/DriveMap.h"
#include "platform/text/GbkPath.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace platform::fs {

namespace {

bool onDisk(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// path + part below prefix (a folder with its trailing '/', or ""): the part's UTF-8 spelling
// unless the disk holds it only in its GBK bytes. A part GBK spells alike needs no look.
std::string partOnDisk(const std::string& prefix, const std::string& part) {
  const std::string path = prefix + part;
  const std::optional<std::string> gbk = text::gbkFromDiskName(part);
  if (!gbk || *gbk == part || onDisk(path)) return path;
  return onDisk(prefix + *gbk) ? prefix + *gbk : path;
}

}  // namespace

std::string nativeFromAnsi(std::string_view ansiPath) {
  if (ansiPath.empty()) return {};
  const std::optional<std::filesystem::path> utf8 = text::pathFromGbk(ansiPath);
  if (!utf8) return {};
  const std::string text = utf8->string();
  const std::string spelled = text.size() >= 2 && text[1] == ':' ? driveToNative(text) : text::withSlashSeparators(text);
  if (spelled.empty() || onDisk(spelled)) return spelled;
  // A part the disk holds in the text's own GBK bytes (a program of code page 936 named it)
  // and not in UTF-8 is taken by those bytes; a part held in UTF-8 is always its UTF-8 one.
  // A part's GBK bytes are the engine text of its UTF-8 spelling: the parts are found in
  // UTF-8, where every '\' is a separator, never in the GBK text, where one may end a
  // character whose bytes before it also read as UTF-8.
  std::string path;
  for (std::size_t at = 0;;) {
    const std::size_t slash = spelled.find('/', at);
    const std::string part = spelled.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    path = partOnDisk(at == 0 ? std::string() : path + '/', part);
    if (slash == std::string::npos) return path;
    at = slash + 1;
  }
}

std::string nativeFromAnsiName(const std::string& nativeFolder, std::string_view ansiName) {
  if (nativeFolder.empty() || ansiName.empty()) return {};
  const std::optional<std::filesystem::path> utf8 = text::pathFromGbk(ansiName);
  if (!utf8) return {};
  const std::string part = utf8->string();
  if (text::findNameSeparator(part) != std::string::npos) return {};
  return partOnDisk(nativeFolder.back() == '/' ? nativeFolder : nativeFolder + '/', part);
}

AnsiText ansiFromNative(std::string_view nativePath) {
  const std::string shown = text::shownName(nativePath);
  std::optional<std::string> gbk = text::gbkFromDiskName(nativePath);
  if (!gbk) return {std::nullopt, "cannot name " + shown + " as GBK text: a part of it is no GBK text"};
  const std::string leadsTo = nativeFromAnsi(*gbk);
  if (leadsTo != nativePath)
    return {std::nullopt, "cannot name " + shown + " as GBK text: the text would name another file, " +
                              text::shownName(leadsTo)};
  return {std::move(gbk), {}};
}

}  // namespace platform::fs
