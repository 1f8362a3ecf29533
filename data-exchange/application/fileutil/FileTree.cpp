#include "data-exchange/application/fileutil/FileTree.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/Path.h"
#include "platform/fs/Tree.h"
#include "platform/prompt/Prompt.h"

#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace fileutil {

namespace pp = platform::prompt;

namespace {

std::string withoutTrailingBackslash(std::string path) {
  while (path.size() > 3 && PathEndsInSeparator(path)) path.pop_back();
  return path;
}

bool isDriveRoot(const std::string& native) {
  for (const platform::fs::Drive& d : platform::fs::drives())
    if (d.folder == native) return true;
  return false;
}

// The message of the string table, followed by what failed, on which file and why.
void errorBox(int textId, int captionId, const std::string& detail) {
  pp::Message m;
  m.text = drivers::textUtf8(textId);
  if (!detail.empty()) m.text += "\n\n" + detail;
  m.caption = drivers::textUtf8(captionId);
  m.icon = pp::Icon::Error;
  m.stringId = static_cast<unsigned>(textId);
  pp::show(m);
}

// The question before a file is replaced, naming it as the user reads it.
pp::Answer askReplace(const std::string& targetNative) {
  pp::Message m;
  m.text = platform::fs::shownPath(targetNative) + "\n\n" + drivers::textUtf8(355);
  m.caption = drivers::textUtf8(302);
  m.icon = pp::Icon::Warning;
  m.buttons = pp::Buttons::YesNoCancel;
  m.stringId = 355;
  return pp::show(m);
}

// The file as the user reads it in place of the machine's own path.
std::string inDriveForm(std::string message, const std::string& native) {
  const std::string shown = platform::fs::shownPath(native);
  for (std::size_t at = message.find(native); !native.empty() && at != std::string::npos;
       at = message.find(native, at + shown.size()))
    message.replace(at, native.size(), shown);
  return message;
}

bool isFolder(const std::string& native) {
  struct stat st {};
  return ::stat(native.empty() ? "/" : native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int driveIndex(const std::string& path) {
  if (path.empty()) return -1;
  return std::toupper(static_cast<unsigned char>(path[0])) - 'A';
}

// One file copied from the file `from` to the name `to` (both the disk's bytes); targetDrive
// is the target's drive index for the notice of a missing medium.
bool copyOne(const NoMediumNotice& notice, const std::string& from, const std::string& to, int targetDrive, int mode,
             bool memoryCard) {
  struct stat sourceStat {};
  if (from.empty() || ::stat(from.c_str(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode)) return false;
  struct stat existing {};
  const bool exists = !to.empty() && ::lstat(to.c_str(), &existing) == 0;
  // Written beside the target and put in its place only when whole: a failed copy (a full
  // disk) keeps an old target as it was. A link at the target name is replaced, never
  // written through.
  const platform::fs::ReplaceRules rules =
      platform::fs::intoFolder({from}, exists ? platform::fs::ExistingTarget::Replace : platform::fs::ExistingTarget::Keep);
  if (exists) {
    // A target that may not be replaced (the source itself, a file open in a program) is
    // refused before the user is asked to replace it.
    if (const platform::fs::Result refused = platform::fs::checkReplacement(to, rules); !refused) {
      errorBox(234, 312, inDriveForm(refused.error, to));
      if ((mode & 4) != 0) ::unlink(from.c_str());
      return false;
    }
    const pp::Answer answer = askReplace(to);
    if (answer == pp::Answer::No) return true;
    if (answer != pp::Answer::Yes) {
      if ((mode & 4) != 0) ::unlink(from.c_str());
      return false;
    }
  } else if (to.empty() || !isFolder(platform::fs::directoryOf(to))) {
    errorBox(317, 312, {});
    if (notice) notice(targetDrive);
    if ((mode & 4) != 0) ::unlink(from.c_str());
    return false;
  }
  const platform::fs::Result copied = platform::fs::copyFile(from, to, rules);
  if (!copied) errorBox(memoryCard && copied.code != EINVAL ? 414 : 234, 312, inDriveForm(copied.error, to));
  if ((copied && mode == 1) || (mode & 4) != 0) ::unlink(from.c_str());
  return static_cast<bool>(copied);
}

// The folder `from` copied (mode 1: moved) with all it holds into the new or existing folder
// `to`, both the disk's bytes: each entry by its own bytes, so a name holding a '\' is copied
// as that name.
bool copyTree(const NoMediumNotice& notice, const std::string& from, const std::string& to, int targetDrive, int mode,
              bool memoryCard) {
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Never into the source itself or below it, by device and inode (a link or a bind mount
  // may show the source under another name).
  if (platform::fs::isFolderOrInside(to, from)) return false;
  if (::mkdir(to.c_str(), 0777) != 0 && !isFolder(to)) {
    if (!isFolder(platform::fs::directoryOf(to))) {
      errorBox(317, 312, {});
      if (notice) notice(targetDrive);
    }
    return false;
  }

  std::vector<std::string> names;
  if (DIR* dir = ::opendir(from.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string entry = from + "/" + name;
    struct stat es {};
    if (::lstat(entry.c_str(), &es) != 0) continue;
    if (S_ISLNK(es.st_mode)) continue;  // a link is not followed, nor copied as its target
    const bool ok = S_ISDIR(es.st_mode) ? copyTree(notice, entry, to + "/" + name, targetDrive, mode, memoryCard)
                                        : copyOne(notice, entry, to + "/" + name, targetDrive, mode, memoryCard);
    if (!ok) return false;
  }
  if (mode == 1) ::rmdir(from.c_str());
  return true;
}

}  // namespace

bool DeleteTree(const std::string& folder) { return DeleteNativeTree(ExistingPcFile(withoutTrailingBackslash(folder)).native); }

bool DeleteNativeTree(const std::string& native) {
  if (native.empty() || isDriveRoot(native)) return false;
  struct stat st {};
  if (::lstat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return static_cast<bool>(platform::fs::removeRecursive(native));
}

bool MakeFolderTree(const std::string& folderIn) {
  const std::string folder = withoutTrailingBackslash(folderIn);
  if (folder.size() < 2) return false;
  if (folder.size() <= 3 && folder.find(':') != std::string::npos) return true;
  const std::size_t last = PathFindLastSeparator(folder);
  if (last == std::string::npos) return false;
  if (const std::string existing = ExistingPcFile(folder).native; !existing.empty() && isFolder(existing)) return true;
  // Only folders below the drive's own folder are made: a drive whose folder is gone (a
  // memory card pulled out) gets no folder made in its place.
  if (folder[1] == ':') {
    const std::string drive = ExistingPcFile(folder.substr(0, 2)).native;
    if (drive.empty() || !isFolder(drive)) return false;
  }
  const std::string parent = folder.substr(0, last == 0 ? 1 : last);
  if (parent.size() > 3 && !MakeFolderTree(parent)) return false;
  const std::string native = PcFileToWrite(folder).native;
  if (native.empty()) return false;
  return ::mkdir(native.c_str(), 0777) == 0 || (errno == EEXIST && isFolder(native));
}

bool CopyOneFile(const NoMediumNotice& notice, const std::string& source, const std::string& targetIn, int mode,
                 bool memoryCard) {
  std::string target = targetIn;
  if (PathEndsInSeparator(target)) target += PathFileName(source);
  const std::string from = ExistingPcFile(source).native;
  if (from.empty()) return false;
  return copyOne(notice, from, PcFileToWrite(target).native, driveIndex(target), mode, memoryCard);
}

bool CopyTree(const NoMediumNotice& notice, const std::string& sourceIn, const std::string& targetIn, int mode,
              bool memoryCard) {
  const std::string source = withoutTrailingBackslash(sourceIn);
  const std::string from = ExistingPcFile(source).native;
  if (from.empty()) return false;
  MakeFolderTree(targetIn);
  const std::string into = ExistingPcFile(withoutTrailingBackslash(targetIn)).native;
  if (into.empty()) {
    errorBox(317, 312, {});
    if (notice) notice(driveIndex(targetIn));
    return false;
  }
  return copyTree(notice, from, into + "/" + platform::fs::nativeFileName(from), driveIndex(targetIn), mode, memoryCard);
}

}  // namespace fileutil
