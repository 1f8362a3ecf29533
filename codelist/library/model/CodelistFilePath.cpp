/*
 * Builds and takes apart the paths of code-list files held as engine text, and turns them into
 * disk paths and back. Every cut rests on lastPathSeparator, so folder and file name always split
 * at the same place. Existence checks and message texts go through nativePathOf first, where an
 * empty result means that the text names no place.
 */
#include "codelist/library/model/CodelistFilePath.h"

#include "codelist/library/model/KdrConstants.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/Path.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"
#include "platform/text/ShownName.h"
#include "platform/fs/FileFromText.h"

#include <filesystem>
#include <system_error>

namespace kdr {

std::size_t lastPathSeparator(const std::string& path) {
  std::size_t last = std::string::npos;
  // Searches forward from the start, because a byte met from the end may be the second half of a
  // GBK character. Going on at at + 1 stays on a boundary, since both separators are one byte
  // long.
  for (std::size_t at = platform::text::gbkFindFirstOf(path, "/\\"); at != std::string::npos;
       at = platform::text::gbkFindFirstOf(path, "/\\", at + 1))
    last = at;
  return last;
}

std::string codelistFilePath(const std::string& location, const std::string& name) {
  std::string path = location;
  const std::size_t last = lastPathSeparator(location);
  const bool endsWithSeparator = !location.empty() && last == location.size() - 1;
  if (!endsWithSeparator) {
    // "D:\lists" and "A" give "D:\lists\A.crf"; a mixed "D:\lists/old" or a plain "lists" is
    // joined with "/".
    const bool backslashesOnly = last != std::string::npos && platform::text::gbkFindFirstOf(location, "/") == std::string::npos;
    path += backslashesOnly ? '\\' : '/';
  }
  return path + name + "." + EXT_CODELIST;
}

std::string folderOfPath(const std::string& path) {
  const std::size_t slash = lastPathSeparator(path);
  if (slash == std::string::npos) return ".";
  // For "/a.crf" the separator itself is kept, since cutting before it would leave an empty
  // folder.
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string fileNameOfPath(const std::string& path) {
  const std::size_t slash = lastPathSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string nativePathOf(const std::string& path) {
  // A folder or file on disk keeps its own bytes (platform/fs FileFromText.h: a name in GBK
  // bytes by those bytes, in any case of its letters); a file not written yet lies in its
  // folder's bytes.
  return platform::fs::pathOfGbkText(path).native();
}

platform::fs::AnsiText enginePathOf(const std::string& nativePath) { return platform::fs::ansiFromNative(nativePath); }

std::optional<std::string> engineNameOf(const std::string& diskName) {
  return platform::text::gbkFromDiskName(diskName);
}

std::string shownFilePath(const std::string& path) {
  const std::string native = nativePathOf(path);
  return native.empty() ? path : shownDiskPath(native);
}

std::string shownDiskPath(const std::string& diskPath) {
  return platform::text::utf8ToGbk(platform::fs::shownPathMarked(diskPath));
}

bool sameDiskFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  // Equal texts are settled before the disk is asked, because equivalent gives false with an error
  // for files that do not exist.
  if (a == b) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

bool fileExistsAtPath(const std::string& path) {
  const std::string native = nativePathOf(path);
  return !native.empty() && platform::fs::fileExists(native);
}

}  // namespace kdr
