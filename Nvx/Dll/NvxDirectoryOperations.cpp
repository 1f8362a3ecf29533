// Whole-folder operations over one listing of the folder as the disk names its files:
// counting, the in-use test, copying, removing and moving a folder.

#include "Nvx/Dll/NvxErrorOutput.h"
#include "Nvx/Dll/NvxPaths.h"

#include "platform/fs/AnsiPath.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/MoveFile.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/ShareLock.h"
#include "platform/fs/Tree.h"
#include "platform/fs/WindowsError.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"
#include "platform/text/ShownName.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/Codepage.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened for writing, or that another open holds without sharing
// writing (pictured by its lock), or that is read-only (createFile refuses it, also to the
// superuser). Only regular files are opened: a device or FIFO the pattern matches is never
// opened.
bool fileInUse(const std::string& native) {
  struct stat before {};
  if (native.empty() || ::stat(native.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return true;
  // The open writes nothing: an existing file opened for writing without sharing.
  const int fd = platform::fs::createFile(native, platform::fs::kGenericWrite, platform::fs::kOpenExisting, 0);
  if (fd < 0) return true;
  platform::fs::closeFile(fd);
  return false;
}

// The device of a path's nearest existing folder (the path itself or a parent).
bool deviceOf(std::filesystem::path path, dev_t& device) {
  struct stat info {};
  while (!path.empty()) {
    if (::lstat(path.c_str(), &info) == 0) {
      device = info.st_dev;
      return true;
    }
    if (path == path.parent_path()) break;
    path = path.parent_path();
  }
  return false;
}

void storeRefusal(const char* reason, const CString& target, DWORD* error, CString* message) {
  NvxStoreError(platform::fs::kErrorInvalidParameter, error, message);
  if (message) *message = platform::text::gbkLeft("Nothing copied to " + target + ": " + reason, 259);
}

// A failure of the copy: its code and message (the file layer's, in UTF-8), each path in it
// named as the caller named it, in the library's code page.
void storeFailure(DWORD code, std::string text, const std::vector<std::pair<std::string, CString>>& names,
                  DWORD* error, CString* message) {
  NvxStoreError(code, error, message);
  if (!message) return;
  for (const auto& [native, named] : names)
    text = platform::fs::reasonShowing(std::move(text), native, platform::text::gbkToUtf8(named));
  *message = platform::text::gbkLeft(platform::text::utf8ToGbk(text), 259);
}

// A folder of a move as its messages name it: as the caller named it, or, where a part of it
// in GBK bytes stands beside its UTF-8 twin (which the caller's GBK text cannot tell from it),
// by its drive path with the twin's mark.
CString namedInMessage(const std::string& native, const CString& named) {
  const std::string marked = platform::fs::shownPathMarked(native);
  return marked == platform::fs::shownPath(native) ? named : platform::text::utf8ToGbk(marked);
}

// A file name in a message of the library's code page, as it reads (a name in GBK bytes as its
// characters); in a name GBK cannot hold, each character it cannot hold, and each byte that is
// no character, as \xNN.
CString messageName(const std::string& name) {
  if (const std::optional<std::string> text = platform::text::gbkFromDiskName(name)) return *text;
  CString shown;
  for (std::size_t at = 0; at < name.size();) {
    const unsigned char lead = static_cast<unsigned char>(name[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::optional<std::string> gbk =
        at + length <= name.size() ? platform::text::gbkFromDiskName(name.substr(at, length)) : std::nullopt;
    if (gbk) {
      shown += *gbk;
      at += length;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", lead);
    shown += escaped;
    ++at;
  }
  return shown;
}

// The name of the folder's files whose text reads as another's: a name in GBK bytes beside
// its UTF-8 twin, whose text leads to the twin. Empty when there is none.
std::optional<std::string> nameReadingAsAnother(const std::vector<std::string>& names) {
  std::set<std::string> utf8;
  for (const std::string& name : names)
    if (platform::text::shownName(name) == name) utf8.insert(name);
  for (const std::string& name : names) {
    const std::string reads = platform::text::shownName(name);
    if (reads != name && utf8.count(reads)) return name;
  }
  return std::nullopt;
}

// A native folder path without a trailing slash (the root stays "/").
std::string withoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The files of a folder (engine text, GBK) that match a name pattern of the engine, as the
// disk names them: a name holding a backslash stays one name, and a name GBK cannot hold is
// listed too; a folder the disk holds in GBK bytes is found by its text. Paths are built from
// the disk's bytes, never from engine text. error: why nothing could be listed, as the
// directory search names it (text that is no GBK, a folder that is not there); 0 otherwise.
struct NativeFiles {
  std::string folder;
  std::vector<std::string> names;
  std::vector<std::string> danglingLinks;
  DWORD error = 0;
  std::string path(const std::string& name) const { return folder == "/" ? folder + name : folder + "/" + name; }
};

NativeFiles nativeFilesOf(const CString& folder, const CString& namePattern) {
  NativeFiles files;
  // A pattern is matched against names as they read, in characters.
  const std::optional<std::string> pattern = platform::text::gbkToUtf8Strict(namePattern);
  if (!pattern || !platform::text::gbkToUtf8Strict(folder)) {
    files.error = platform::fs::kErrorInvalidName;
    return files;
  }
  files.folder = withoutTrailingSlash(platform::fs::pathOfGbkText(folder).native());
  // As the system's search says it: a folder that is not there (nor a link's file) is a path
  // not found, a name that is there but no folder (a file, a FIFO, a link to a file) is an
  // invalid folder name.
  struct stat info {};
  if (files.folder.empty() || ::stat(files.folder.c_str(), &info) != 0) {
    files.error = platform::fs::kErrorPathNotFound;
    return files;
  }
  if (!S_ISDIR(info.st_mode)) {
    files.error = platform::fs::kErrorDirectory;
    return files;
  }
  // The folder is bytes ("x\\y" may be one name): searched by them, never joined as text.
  const platform::fs::CFileFinder finder(std::filesystem::path(files.folder), *pattern);
  files.names = finder.GetFileNames();
  files.danglingLinks = finder.GetDanglingLinks();
  return files;
}

// The files an engine pattern ("T:\src\*.tesk") matches, listed as nativeFilesOf lists them.
NativeFiles nativeFilesOf(const CString& pattern) {
  const std::size_t separator = platform::text::gbkFindLastOf(pattern, "\\/");
  if (separator == CString::npos) {
    NativeFiles none;
    none.error = platform::fs::kErrorPathNotFound;
    return none;
  }
  return nativeFilesOf(pattern.substr(0, separator + 1), pattern.substr(separator + 1));
}

// The listing's error, when it has one, into the outputs; true when there was none.
bool takeListingError(const NativeFiles& files, DWORD* error, CString* message) {
  if (!files.error) return true;
  NvxStoreError(files.error, error, message);
  return false;
}

// What the copy reads, looked at before anything is written: every file of the source folder
// is taken by its bytes, but a name whose text reads as another file's (a name in GBK bytes
// beside its UTF-8 twin) is refused, as the caller, naming files by their text, cannot tell
// the two apart; every file must be a regular file (a FIFO would hold the copy half way) and
// be there (a link that names nothing would be left out silently).
bool checkSources(const CString& from, const NativeFiles& files, platform::fs::SourceFiles& sources, DWORD* error,
                  CString* message) {
  for (const std::string& name : files.danglingLinks) {
    NvxStoreError(platform::fs::kErrorFileNotFound, error, message);
    if (message)
      *message = platform::text::gbkLeft(
          "cannot copy " + from + messageName(name) + ": " + platform::fs::describeBrokenLink(files.path(name)), 259);
    return false;
  }
  if (const std::optional<std::string> twin = nameReadingAsAnother(files.names)) {
    NvxStoreError(platform::fs::kErrorInvalidName, error, message);
    if (message)
      *message = platform::text::gbkLeft("cannot copy " + from + messageName(*twin) +
                                             ": its name is in GBK bytes and reads as the name of another file "
                                             "of the folder, in UTF-8",
                                         259);
    return false;
  }
  for (const std::string& name : files.names) {
    struct stat info {};
    if (::stat(files.path(name).c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode)) {
      NvxStoreError(platform::fs::kErrorInvalidParameter, error, message);
      if (message)
        *message = platform::text::gbkLeft("cannot copy " + from + messageName(name) + ": it is " +
                                               platform::fs::describeFileType(info.st_mode) + ", not a regular file",
                                           259);
      return false;
    }
    sources.add(info.st_dev, info.st_ino);
  }
  return true;
}

// Why a target file must not be written: it is a source file, or a link to one.
const char* targetRefusal(const std::string& target, const platform::fs::SourceFiles& sources) {
  struct stat at {};
  struct stat named {};
  if (::lstat(target.c_str(), &at) != 0 || ::stat(target.c_str(), &named) != 0) return nullptr;
  if (!sources.contains(named.st_dev, named.st_ino)) return nullptr;
  return S_ISLNK(at.st_mode) ? "it is a link to a file this operation reads" : "it is a file this operation reads";
}

// Copies the whole tree (links as links, files with their last-write times) to a target that
// must not exist, then removes the source; a failed copy removes the partial target and leaves
// the source as it was. A folder holding a file this or another program holds is refused
// before anything is copied (error 32), as the move on one file system refuses it. Messages
// name the folders as the caller named them (from, to) and answer the failure's own code
// (a FIFO in the folder is refused as no regular file, not as a file not found).
int moveAcrossFileSystems(const std::string& source, const std::string& target, const CString& from, const CString& to,
                          DWORD* error, CString* message) {
  const CString sourceNamed = namedInMessage(source, from);
  const CString targetNamed = namedInMessage(target, to);
  const std::vector<std::pair<std::string, CString>> names = {{source + "/", sourceNamed + "\\"},
                                                              {target + "/", targetNamed + "\\"},
                                                              {source, sourceNamed},
                                                              {target, targetNamed}};
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) {
    NvxStoreError(platform::fs::kErrorAlreadyExists, error, message);
    return 0;
  }
  if (const platform::fs::Result held = platform::fs::checkMove(source, target, platform::fs::ExistingTarget::Keep);
      !held && held.code == EBUSY) {
    storeFailure(platform::fs::kErrorSharingViolation, held.error, names, error, message);
    return 0;
  }
  errno = 0;
  if (const platform::fs::Result copied =
          platform::fs::copyRecursive(source, target, platform::fs::CopiedTimes::OfTheSource);
      !copied) {
    const int copyErrno = copied.code ? copied.code : errno ? errno : EIO;
    platform::fs::removeRecursive(target);
    storeFailure(platform::fs::windowsErrorFromErrno(copyErrno), copied.error, names, error, message);
    return 0;
  }
  errno = 0;
  if (const platform::fs::Result removed = platform::fs::removeRecursive(source); !removed) {
    const int removeErrno = removed.code ? removed.code : errno ? errno : EIO;
    storeFailure(platform::fs::windowsErrorFromErrno(removeErrno), removed.error, names, error, message);
    return 0;
  }
  return 1;
}

}  // namespace

UINT NvxFileCount(const CString& pattern, DWORD* error, CString* message) {
  NvxClearError(error, message);
  const NativeFiles files = nativeFilesOf(pattern);
  if (!takeListingError(files, error, message)) return 0;
  return static_cast<UINT>(files.names.size());
}

int NvxFileInUse(const CString& pattern, DWORD* error, CString* message) {
  NvxClearError(error, message);
  const NativeFiles files = nativeFilesOf(pattern);
  if (!takeListingError(files, error, message)) return 0;
  for (const std::string& name : files.names)
    if (fileInUse(files.path(name))) return 1;
  return 0;
}

int NvxDirectoryCopy(CString from, CString to, int failIfExists, DWORD* error, CString* message) {
  NvxClearError(error, message);
  NvxEnsureTrailingBackslash(from);
  NvxEnsureTrailingBackslash(to);
  CString target = to;
  NvxRemoveTrailingBackslash(target);
  CString source = from;
  NvxRemoveTrailingBackslash(source);
  const std::string sourceFolder = platform::fs::pathOfGbkText(source).native();
  const std::string targetFolder = platform::fs::pathOfGbkText(target).native();
  if (platform::fs::isFolderOrInside(targetFolder, sourceFolder)) {
    storeRefusal("a folder cannot be copied onto itself or into a folder inside it", to, error, message);
    return 0;
  }
  const NativeFiles files = nativeFilesOf(from, "*.*");
  if (!takeListingError(files, error, message)) return 0;
  platform::fs::SourceFiles sources = platform::fs::readsNothing();
  if (!checkSources(from, files, sources, error, message)) return 0;
  const NativeFiles targets{withoutTrailingSlash(targetFolder), {}, {}};
  // Every target is checked before the first file is written: one that is a source file (a
  // hard link, a link to it) is refused.
  for (const std::string& name : files.names) {
    const CString shown = to + messageName(name);
    if (const char* refusal = targetRefusal(targets.path(name), sources)) {
      storeRefusal(refusal, shown, error, message);
      return 0;
    }
  }
  // An existing target folder takes the files (the fail-if-exists flag then decides); what
  // else stands at its name is named.
  struct stat standing {};
  if (!targetFolder.empty() && ::stat(targetFolder.c_str(), &standing) == 0 && !S_ISDIR(standing.st_mode)) {
    NvxStoreError(platform::fs::kErrorAlreadyExists, error, message);
    if (message)
      *message = platform::text::gbkLeft(
          "cannot copy folder " + source + " to " + target + ": " +
              (S_ISREG(standing.st_mode) ? std::string("a file of that name exists")
                                         : std::string("it is ") + platform::fs::describeFileType(standing.st_mode) +
                                               ", not a regular file"),
          259);
    return 0;
  }
  if (!NvxDirectoryExist(target) && !NvxDirectoryCreate(target, error, message)) return 0;
  // Each file is written beside its target and replaces it only when whole; a link at a
  // target name is replaced, never written through.
  const platform::fs::ReplaceRules rules = platform::fs::intoFolder(
      sources, failIfExists ? platform::fs::ExistingTarget::Keep : platform::fs::ExistingTarget::Replace);
  for (const std::string& name : files.names) {
    const std::string sourceFile = files.path(name);
    const std::string targetFile = targets.path(name);
    const platform::fs::Result copied = platform::fs::copyFile(sourceFile, targetFile, rules);
    if (!copied) {
      const DWORD code = copied.code == EEXIST ? platform::fs::kErrorFileExists
                                               : platform::fs::windowsErrorFromErrno(copied.code ? copied.code : EIO);
      storeFailure(code, copied.error, {{sourceFile, from + messageName(name)}, {targetFile, to + messageName(name)}}, error,
                   message);
      return 0;
    }
  }
  return 1;
}

int NvxDirectoryRemove(CString path, DWORD* error, CString* message) {
  NvxClearError(error, message);
  CString folder = path;
  NvxRemoveTrailingBackslash(folder);
  const std::string native = platform::fs::pathOfGbkText(folder).native();
  // A folder named by a link: the link is what goes, never the files of the folder behind it.
  // A link to a file or to nothing names no folder and stays.
  struct stat named {};
  struct stat behind {};
  if (!native.empty() && ::lstat(native.c_str(), &named) == 0 && S_ISLNK(named.st_mode) &&
      ::stat(native.c_str(), &behind) == 0 && S_ISDIR(behind.st_mode)) {
    const platform::fs::Result removed = platform::fs::removeFile(native);
    if (removed) return 1;
    NvxStoreErrno(removed.code, error, message);
    return 0;
  }
  NvxEnsureTrailingBackslash(path);
  // The folder's files as the disk names them (a link that names nothing is a file too).
  const NativeFiles files = nativeFilesOf(path, "*.*");
  if (files.error && path.size() < 256) {
    takeListingError(files, error, message);
    return 0;
  }
  std::vector<std::string> names = files.names;
  names.insert(names.end(), files.danglingLinks.begin(), files.danglingLinks.end());
  for (const std::string& name : names) {
    // A file this or another program holds stays, as Windows refuses to delete an open file.
    if (const platform::fs::Result removed = platform::fs::removeFile(files.path(name)); !removed) {
      NvxStoreErrno(removed.code, error, message);
      return 0;
    }
  }
  if (native.empty() || ::rmdir(native.c_str()) != 0) {
    const int removeErrno = native.empty() ? EILSEQ : errno;
    NvxStoreError(removeErrno == ENOTEMPTY || removeErrno == EEXIST ? platform::fs::kErrorDirNotEmpty
                                                                     : platform::fs::windowsErrorFromErrno(removeErrno),
                  error, message);
    return 0;
  }
  return 1;
}

int NvxDirectoryMove(CString from, CString to, DWORD* error, CString* message) {
  NvxClearError(error, message);
  NvxRemoveTrailingBackslash(from);
  NvxRemoveTrailingBackslash(to);
  const std::string source = platform::fs::pathOfGbkText(from).native();
  const std::string target = platform::fs::pathOfGbkText(to).native();
  if (source.empty() || target.empty()) {
    NvxStoreError(platform::fs::kErrorInvalidName, error, message);
    return 0;
  }
  dev_t sourceDevice = 0;
  dev_t targetDevice = 0;
  if (!deviceOf(source, sourceDevice)) {
    NvxStoreError(platform::fs::kErrorPathNotFound, error, message);
    return 0;
  }
  if (deviceOf(std::filesystem::path(target).parent_path(), targetDevice) && targetDevice == sourceDevice)
    return NvxFileMove(from, to, error, message);
  return moveAcrossFileSystems(source, target, from, to, error, message);
}
