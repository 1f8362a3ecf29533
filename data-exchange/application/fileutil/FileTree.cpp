#include "data-exchange/application/fileutil/FileTree.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/MoveFile.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/RemoveFile.h"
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
#include <cstring>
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

// The question before a file is replaced, naming it as the user reads it. Yes replaces the
// file: Enter keeps it.
TERRAK_QUESTION(kReplaceFile, "Vexa", "355 (copy)", YesNoCancel, No, System);

pp::Answer askReplace(const std::string& targetNative) {
  pp::Message m;
  m.text = platform::fs::shownPath(targetNative) + "\n\n" + drivers::textUtf8(355);
  m.caption = drivers::textUtf8(302);
  m.icon = pp::Icon::Warning;
  m.question = &kReplaceFile;
  m.stringId = 355;
  return pp::show(m);
}

// The files as the user reads them in place of the machine's own paths; the longer path first,
// so that one holding the other as its start is named whole.
std::string inDriveForm(std::string message, std::string native, std::string other = {}) {
  if (native.size() < other.size()) std::swap(native, other);
  for (const std::string& path : {native, other})
    message = platform::fs::reasonShowing(std::move(message), path);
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

// What a move or copy says it did to the file `from`: "move" or "copy".
const char* verb(int mode) { return mode == 1 ? "move" : "copy"; }

// The source of a plain copy removed when it was a temporary file.
void dropTemporary(const std::string& from, int mode) {
  if ((mode & 4) != 0) platform::fs::removeFile(from);
}

// Why the file `from` may not go to the existing file `to`, before the user is asked to
// replace it: a move takes the one move's refusals (a held source, a held target), a copy
// those of a replacement.
platform::fs::Result replacementRefusal(const std::string& from, const std::string& to, int mode,
                                        const platform::fs::ReplaceRules& rules) {
  if (mode == 1) return platform::fs::checkMove(from, to, platform::fs::ExistingTarget::Replace);
  return platform::fs::checkReplacement(to, rules);
}

// One file copied (mode 1: moved by the suite's one move) from the file `from` to the name
// `to` (both the disk's bytes); targetDrive is the target's drive index for the notice of a
// missing medium.
bool copyOne(const NoMediumNotice& notice, const std::string& from, const std::string& to, int targetDrive, int mode,
             bool memoryCard) {
  struct stat sourceStat {};
  if (from.empty() || ::stat(from.c_str(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode)) return false;
  struct stat existing {};
  const bool exists = !to.empty() && ::lstat(to.c_str(), &existing) == 0;
  const platform::fs::ExistingTarget replace =
      exists ? platform::fs::ExistingTarget::Replace : platform::fs::ExistingTarget::Keep;
  // Written beside the target and put in its place only when whole: a failed copy (a full
  // disk) keeps an old target as it was. A link at the target name is replaced, never
  // written through.
  const platform::fs::ReplaceRules rules = platform::fs::intoFolder({from}, replace);
  if (exists) {
    // A target that may not be replaced (the source itself, a file open in a program) and a
    // held source are refused before the user is asked to replace the target.
    if (const platform::fs::Result refused = replacementRefusal(from, to, mode, rules); !refused) {
      errorBox(234, 312, inDriveForm(refused.error, to, from));
      dropTemporary(from, mode);
      return false;
    }
    const pp::Answer answer = askReplace(to);
    if (answer == pp::Answer::No) return true;
    if (answer != pp::Answer::Yes) {
      dropTemporary(from, mode);
      return false;
    }
  } else if (to.empty() || !isFolder(platform::fs::directoryOf(to))) {
    errorBox(317, 312, {});
    if (notice) notice(targetDrive);
    dropTemporary(from, mode);
    return false;
  }
  // A move renames on one file system and copies then removes across two; either way a file
  // this or another program holds stays where it is.
  const platform::fs::Result done =
      mode == 1 ? platform::fs::moveFile(from, to, replace) : platform::fs::copyFile(from, to, rules);
  if (!done) errorBox(memoryCard && done.code != EINVAL && done.code != EBUSY ? 414 : 234, 312,
                     inDriveForm(done.error, to, from));
  dropTemporary(from, mode);
  return static_cast<bool>(done);
}

// The message of a folder that cannot be copied (mode 1: moved) from `from` into `to`.
void folderRefusal(const std::string& from, const std::string& to, int mode, const std::string& reason) {
  errorBox(234, 312,
           "cannot " + std::string(verb(mode)) + " " + platform::fs::shownPath(from) + " to " +
               platform::fs::shownPath(to) + ": " + reason);
}

// The folder `from` copied (mode 1: moved) with all it holds into the new or existing folder
// `to`, both the disk's bytes: each entry by its own bytes, so a name holding a '\' is copied
// as that name.
bool copyTree(const NoMediumNotice& notice, const std::string& from, const std::string& to, int targetDrive, int mode,
              bool memoryCard) {
  struct stat st {};
  const bool found = ::lstat(from.c_str(), &st) == 0;
  if (!found || !S_ISDIR(st.st_mode)) {
    folderRefusal(from, to, mode, std::strerror(found ? ENOTDIR : errno));
    return false;
  }
  // Never into the source itself or below it, by device and inode (a link or a bind mount
  // may show the source under another name).
  if (platform::fs::isFolderOrInside(to, from)) {
    folderRefusal(from, to, mode, platform::fs::shownPath(to) + " is inside the folder it " + (mode == 1 ? "moves" : "copies"));
    return false;
  }
  if (::mkdir(to.c_str(), 0777) != 0 && !isFolder(to)) {
    const int reason = errno;
    if (!isFolder(platform::fs::directoryOf(to))) {
      errorBox(317, 312, {});
      if (notice) notice(targetDrive);
    } else if (reason == EEXIST) {
      folderRefusal(from, to, mode, platform::fs::shownPath(to) + " is a file, not a folder");
    } else {
      folderRefusal(from, to, mode, std::strerror(reason));
    }
    return false;
  }

  std::vector<std::string> names;
  DIR* dir = ::opendir(from.c_str());
  if (dir == nullptr) {
    folderRefusal(from, to, mode, std::strerror(errno));
    return false;
  }
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string entry = from + "/" + name;
    struct stat es {};
    if (::lstat(entry.c_str(), &es) != 0) continue;
    if (S_ISLNK(es.st_mode)) continue;  // a link is not followed, nor copied as its target
    if (!S_ISDIR(es.st_mode) && !S_ISREG(es.st_mode)) {
      folderRefusal(entry, to + "/" + name, mode,
                    platform::fs::shownPath(entry) + " is " + platform::fs::describeFileType(es.st_mode) +
                        ", not a regular file");
      return false;
    }
    const bool ok = S_ISDIR(es.st_mode) ? copyTree(notice, entry, to + "/" + name, targetDrive, mode, memoryCard)
                                        : copyOne(notice, entry, to + "/" + name, targetDrive, mode, memoryCard);
    if (!ok) return false;
  }
  if (mode == 1) ::rmdir(from.c_str());
  return true;
}

}  // namespace

bool DeleteTree(const std::string& folder) {
  return static_cast<bool>(DeleteNativeTree(ExistingPcFile(withoutTrailingBackslash(folder)).native));
}

platform::fs::Result DeleteNativeTree(const std::string& native) {
  const auto refused = [&native](int code) {
    return platform::fs::Result::failure(
        "cannot remove " + platform::fs::shownPathMarked(native) + ": " + std::strerror(code), code);
  };
  if (native.empty()) return refused(ENOENT);
  if (isDriveRoot(native)) return refused(EPERM);
  struct stat st {};
  if (::lstat(native.c_str(), &st) != 0) return refused(errno);
  if (!S_ISDIR(st.st_mode)) return refused(ENOTDIR);
  return platform::fs::removeRecursive(native, platform::fs::HeldFileNamed::AsShown);
}

platform::fs::Result DeleteMovedSource(const std::string& source) {
  const std::string native = ExistingPcFile(withoutTrailingBackslash(source)).native;
  struct stat st {};
  if (native.empty() || ::lstat(native.c_str(), &st) != 0) return platform::fs::Result::success();
  platform::fs::Result removed = S_ISDIR(st.st_mode) ? DeleteNativeTree(native) : platform::fs::removeFile(native);
  if (removed) return removed;
  if (!S_ISDIR(st.st_mode)) {
    const std::string held = platform::fs::heldReason(native, platform::fs::HeldFileNamed::AsShown);
    removed.error = "cannot remove " + platform::fs::shownPathMarked(native) + ": " +
                    (held.empty() ? std::strerror(removed.code != 0 ? removed.code : EIO) : held);
  }
  removed.error = "the copy was made, but " + removed.error;
  return removed;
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
  if (from.empty()) {
    errorBox(234, 312, "cannot " + std::string(verb(mode)) + " " + source + ": " + std::strerror(ENOENT));
    return false;
  }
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
