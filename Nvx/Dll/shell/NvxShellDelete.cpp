#include "Nvx/Dll/shell/NvxShellDelete.h"

#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/shell/NvxShellTrash.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/Tree.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"

#include <unistd.h>

#include <filesystem>

namespace {

bool isDriveRoot(const std::string& path) {
  std::string trimmed = path;
  while (platform::text::endsInNameSeparator(trimmed)) trimmed.pop_back();
  return trimmed.size() <= 2;
}

// "." and ".." parts could name a folder above the item or the drive's own folder.
bool hasDotPart(const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = platform::text::findNameSeparator(path, start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "." || part == "..") return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

bool askToDelete(const std::string& path, BOOL bAllowUndo) {
  const UINT id = bAllowUndo ? IDS_NVX_SHELL_TRASH_QUESTION : IDS_NVX_SHELL_DELETE_QUESTION;
  std::string question;
  NvxLoadString(NvxGetNvxResourceHandle(), id, question);
  question = platform::text::gbkToUtf8(question);
  const std::size_t at = question.find("%s");
  if (at != std::string::npos) question.replace(at, 2, platform::text::shownName(path));
  platform::prompt::Message message;
  message.text = question;
  message.buttons = platform::prompt::Buttons::YesNo;
  message.icon = platform::prompt::Icon::Question;
  message.stringId = id;
  return platform::prompt::show(message) == platform::prompt::Answer::Yes;
}

// The whole folder with its subfolders (the library's NvxDirectoryRemove takes one level
// only); a link inside is removed as a link.
bool removeForGood(const std::string& native) {
  if (NvxIsRealFolder(native)) return static_cast<bool>(platform::fs::removeRecursive(native));
  return ::unlink(native.c_str()) == 0;
}

}  // namespace

bool NvxShellCanDelete(const std::string& path) {
  if (path.empty() || NvxShellHelper::IsVirtualPath(path) || isDriveRoot(path) || hasDotPart(path)) return false;
  const std::string native = platform::fs::driveToNative(path);
  std::error_code error;
  return !native.empty() && std::filesystem::symlink_status(native, error).type() != std::filesystem::file_type::not_found &&
         !error;
}

BOOL NvxShellDeleteItem(const std::string& path, BOOL bAllowUndo) {
  if (!NvxShellCanDelete(path)) return FALSE;
  if (!askToDelete(path, bAllowUndo)) return FALSE;
  const std::string native = platform::fs::driveToNative(path);
  if (bAllowUndo) return NvxMoveToTrash(native) ? TRUE : FALSE;
  return removeForGood(native) ? TRUE : FALSE;
}

int NvxShellDeleteItems(const std::vector<std::string>& paths, BOOL bAllowUndo) {
  std::vector<std::string> deletable;
  std::string names;
  for (const std::string& path : paths) {
    if (!NvxShellCanDelete(path)) continue;
    deletable.push_back(path);
    names += (names.empty() ? "" : "\n") + path;
  }
  if (deletable.empty() || !askToDelete(names, bAllowUndo)) return 0;
  int gone = 0;
  for (const std::string& path : deletable) {
    const std::string native = platform::fs::driveToNative(path);
    if (bAllowUndo ? NvxMoveToTrash(native).has_value() : removeForGood(native)) ++gone;
  }
  return gone;
}
