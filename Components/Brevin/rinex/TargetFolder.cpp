#include "Components/Brevin/rinex/TargetFolder.h"

#include "Components/Basics/FileHelper.h"
#include "Components/Brevin/rinex/LibraryMessages.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/Path.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"

#include <sys/stat.h>

namespace rinex {
namespace {

constexpr unsigned kFolderFailed = 1008;

std::string whyNoFolder(const std::filesystem::path& path) {
  struct stat at {};
  if (path.empty() || ::lstat(path.c_str(), &at) != 0) return "it could not be made";
  if (S_ISREG(at.st_mode)) return "a file, not a folder";
  if (S_ISFIFO(at.st_mode)) return "a FIFO, not a folder";
  if (S_ISCHR(at.st_mode) || S_ISBLK(at.st_mode)) return "a device, not a folder";
  if (S_ISLNK(at.st_mode)) return "a link to no folder";
  return "not a folder";
}

// The path the text leads to, else the deepest on its way that does lead somewhere (a file
// where a folder of the text should be): what the refusal names.
std::filesystem::path targetOrWhatBlocksIt(std::string text) {
  for (;;) {
    if (std::filesystem::path path = platform::fs::pathOfText(text); !path.empty()) return path;
    const std::size_t cut = platform::text::findLastNameSeparator(text);
    if (cut == std::string::npos || cut == 0) return {};
    text.resize(cut);
  }
}

}  // namespace

bool makeTargetFolder(const CString& folder) {
  CFileHelper::DirectoryCreate(folder.c_str());
  return platform::fs::directoryExists(platform::fs::pathOfText(folder).native());
}

std::string folderBlockedBy(const CString& folder) {
  const std::filesystem::path target = platform::fs::pathOfText(folder);
  struct stat at {};
  // A folder that is not there yet is made below folders that are (the resolver's new parts).
  if (!target.empty() && (::lstat(target.c_str(), &at) != 0 || platform::fs::directoryExists(target.native())))
    return {};
  const std::filesystem::path path = target.empty() ? targetOrWhatBlocksIt(folder) : target;
  // A GBK folder and its UTF-8 twin read alike: the text marks which of them it means.
  const std::string shown = path.empty() ? platform::text::shownName(folder) : platform::fs::shownPathMarked(path);
  return shown + " (" + whyNoFolder(path) + ")";
}

std::string targetFolderRefusal(const CString& folder) {
  const std::string blocked = folderBlockedBy(folder);
  return blocked.empty() ? blocked : libraryMessage(kFolderFailed, blocked);
}

std::string madeTargetFolder(const CString& folder) {
  if (std::string refusal = targetFolderRefusal(folder); !refusal.empty()) return refusal;
  if (makeTargetFolder(folder)) return {};
  return libraryMessage(kFolderFailed, platform::fs::shownPathMarked(platform::fs::pathOfText(folder)) +
                                         " (it could not be made)");
}

}  // namespace rinex
