// Whole-folder operations over a synchronous file search list: counting, the in-use test,
// copying, removing and moving a folder.

#include "Nvx/Dll/NvxErrorOutput.h"
#include "Nvx/Dll/NvxFileList.h"
#include "Nvx/Dll/NvxPaths.h"

#include "maker/qv32220/Qv32220.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/ShareLock.h"
#include "platform/fs/Tree.h"
#include "platform/fs/WindowsError.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The list's error, when it has one, into the outputs; true when there was none.
bool takeListError(CNvxFileList& list, DWORD* error, CString* message) {
  if (!list.Failed()) return true;
  NvxStoreError(list.GetLastError(), error, message);
  return false;
}

// A file that cannot be opened for writing, or that another open holds without sharing
// writing (pictured by its lock), or that is read-only (which the superuser could still open).
// Only regular files are opened: a device or FIFO the pattern matches is never opened.
bool fileInUse(const CString& path) {
  const std::string native = platform::fs::nativeFromAnsi(path);
  struct stat before {};
  if (native.empty() || ::stat(native.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return true;
  const int fd = ::open(native.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat info {};
  const bool inUse = ::fstat(fd, &info) != 0 || (info.st_mode & 0222) == 0 ||
                     !platform::fs::lockForSharing(fd, true, 0);
  ::close(fd);
  return inUse;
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

// Whether two paths name one file (device and inode, links followed).
bool isSameFile(const std::string& first, const std::string& second) {
  std::error_code failed;
  return std::filesystem::equivalent(first, second, failed);
}

void storeRefusal(const char* reason, const CString& target, DWORD* error, CString* message) {
  NvxStoreError(platform::fs::kErrorInvalidParameter, error, message);
  if (message) *message = ("Nothing copied to " + target + ": " + reason).substr(0, 259);
}

// One file into place: a new target is written where it goes (and removed again when the
// copy fails); an existing one (without failIfExists) is replaced only once the whole copy
// is on disk beside it, so a failed copy keeps it as it was.
bool copyOneFile(const std::string& source, const std::string& destination, int failIfExists, DWORD* error,
                 CString* message) {
  const Qv32Handle in = Qv32FileOpen(source.c_str(), kQv32GenericRead, kQv32OpenExisting, 0x80, 0, nullptr, nullptr, 0);
  struct stat info {};
  if (in < 0 || ::fstat(static_cast<int>(in), &info) != 0) {
    if (in >= 0) Qv32FileClose(in);
    NvxStoreErrno(in < 0 ? ENOENT : errno, error, message);
    return false;
  }
  struct stat existing {};
  const bool replacing = !failIfExists && ::lstat(destination.c_str(), &existing) == 0;
  std::optional<platform::fs::ReplacementFile> replacement;
  if (replacing) {
    replacement.emplace(destination);
    if (!replacement->refusal().empty()) {
      Qv32FileClose(in);
      NvxStoreError(platform::fs::kErrorAccessDenied, error, message);
      if (message) *message = replacement->refusal().substr(0, 259);
      return false;
    }
  }
  const std::string& written = replacing ? replacement->name() : destination;
  const int out = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, info.st_mode & 0777);
  if (out < 0) {
    const int openErrno = errno;
    Qv32FileClose(in);
    NvxStoreError(openErrno == EEXIST ? platform::fs::kErrorFileExists : platform::fs::windowsErrorFromErrno(openErrno),
                  error, message);
    return false;
  }
  bool ok = platform::fs::copyExactly(static_cast<int>(in), 0, out, static_cast<std::size_t>(info.st_size));
  int copyErrno = ok ? 0 : errno;
  Qv32FileClose(in);
  if (::close(out) != 0 && ok) {
    ok = false;
    copyErrno = errno;
  }
  if (ok && replacing) {
    if (const platform::fs::Result committed = replacement->commit(); !committed) {
      NvxStoreErrno(errno ? errno : EIO, error, message);
      if (message) *message = committed.error.substr(0, 259);
      return false;
    }
  }
  if (!ok) {
    if (!replacing) ::unlink(destination.c_str());
    NvxStoreErrno(copyErrno ? copyErrno : EIO, error, message);
    return false;
  }
  return true;
}

// Copies the whole tree (links as links) to a target that must not exist, then removes the
// source; a failed copy removes the partial target and leaves the source as it was.
int moveAcrossFileSystems(const std::string& source, const std::string& target, DWORD* error, CString* message) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) {
    NvxStoreError(platform::fs::kErrorAlreadyExists, error, message);
    return 0;
  }
  errno = 0;
  if (const platform::fs::Result copied = platform::fs::copyRecursive(source, target); !copied) {
    const int copyErrno = errno ? errno : EIO;
    platform::fs::removeRecursive(target);
    NvxStoreErrno(copyErrno, error, message);
    if (message) *message = copied.error.substr(0, 259);
    return 0;
  }
  errno = 0;
  if (const platform::fs::Result removed = platform::fs::removeRecursive(source); !removed) {
    NvxStoreErrno(errno ? errno : EIO, error, message);
    if (message) *message = removed.error.substr(0, 259);
    return 0;
  }
  return 1;
}

}  // namespace

UINT NvxFileCount(const CString& pattern, DWORD* error, CString* message) {
  NvxClearError(error, message);
  CNvxFileList list(pattern, 0, 0, 1);
  takeListError(list, error, message);
  return static_cast<UINT>(list.AllFullFilenames().size());
}

int NvxFileInUse(const CString& pattern, DWORD* error, CString* message) {
  NvxClearError(error, message);
  CNvxFileList list(pattern, 0, 0, 1);
  if (!takeListError(list, error, message)) return 0;
  for (const CString& file : list.AllFullFilenames())
    if (fileInUse(file)) return 1;
  return 0;
}

int NvxDirectoryCopy(CString from, CString to, int failIfExists, DWORD* error, CString* message) {
  NvxClearError(error, message);
  NvxEnsureTrailingBackslash(from);
  NvxEnsureTrailingBackslash(to);
  CString target = to;
  NvxRemoveTrailingBackslash(target);
  const std::string sourceFolder = platform::fs::nativeFromAnsi(from);
  if (platform::fs::isFolderOrInside(platform::fs::nativeFromAnsi(target), sourceFolder)) {
    storeRefusal("a folder cannot be copied onto itself or into a folder inside it", to, error, message);
    return 0;
  }
  // An existing target folder takes the files (the fail-if-exists flag then decides).
  if (!NvxDirectoryExist(target) && !NvxDirectoryCreate(target, error, message)) return 0;
  CNvxFileList list(from + "*.*", 0, 0, 1);
  if (!takeListError(list, error, message)) return 0;
  const std::vector<CString> names = list.AllFilenames();
  // Every pair is checked before the first file is written: a target file that is its
  // source (a hard link, a link to it) would otherwise be emptied by the copy.
  for (const CString& name : names) {
    if (isSameFile(platform::fs::nativeFromAnsi(from + name), platform::fs::nativeFromAnsi(to + name))) {
      storeRefusal("the target file is the source file", to + name, error, message);
      return 0;
    }
  }
  for (const CString& name : names)
    if (!copyOneFile(platform::fs::nativeFromAnsi(from + name), platform::fs::nativeFromAnsi(to + name), failIfExists,
                     error, message))
      return 0;
  return 1;
}

int NvxDirectoryRemove(CString path, DWORD* error, CString* message) {
  NvxClearError(error, message);
  NvxEnsureTrailingBackslash(path);
  CNvxFileList list(path + "*.*", 0, 0, 1);
  if (list.Failed() && path.size() < 256) {
    takeListError(list, error, message);
    return 0;
  }
  for (const CString& file : list.AllFullFilenames()) {
    const std::string native = platform::fs::nativeFromAnsi(file);
    if (native.empty() || ::unlink(native.c_str()) != 0) {
      NvxStoreErrno(native.empty() ? EILSEQ : errno, error, message);
      return 0;
    }
  }
  CString folder = path;
  NvxRemoveTrailingBackslash(folder);
  const std::string native = platform::fs::nativeFromAnsi(folder);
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
  const std::string source = platform::fs::nativeFromAnsi(from);
  const std::string target = platform::fs::nativeFromAnsi(to);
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
  return moveAcrossFileSystems(source, target, error, message);
}
