/*
 * Tests, counts, deletes and copies files by Windows-form paths, which are turned into the disk's
 * bytes just before the system call that needs them. Work on a folder lists its files first and
 * then resolves each listed path again, so one that has vanished meanwhile ends the run with
 * false. Deleting and copying stop at the first failure and undo nothing. The temporary-file
 * functions fall back on the same private folder of the process, and a new file's name goes back
 * to the caller as a drive path.
 */
#include "data-exchange/application/fileutil/FolderFiles.h"

#include "data-exchange/application/fileutil/FileList.h"
#include "data-exchange/application/fileutil/FileTree.h"
#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/TempFolder.h"
#include "platform/fs/Wildcard.h"
#include "platform/registry/Registry.h"
#include "platform/text/NameSeparators.h"

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace fileutil {

bool FileExists(const char* pattern) {
  if (pattern == nullptr || *pattern == 0) return false;
  const std::string path = pattern;
  const std::string name = PathFileName(path);
  if (!platform::fs::hasWildcard(name)) {
    const std::string native = ExistingPcFile(path).native;
    struct stat st {};
    // lstat looks at the entry itself, so a link passes this test whatever it points to.
    return !native.empty() && ::lstat(native.c_str(), &st) == 0;
  }
  const std::string folder = ExistingPcFile(PathFolder(path)).native;
  if (folder.empty()) return false;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (dirent* e = ::readdir(dir)) {
    if (platform::fs::matchWildcard(name, e->d_name)) {
      // Leaves the loop instead of returning, so that closedir runs on this way out too.
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

int CountFiles(const std::string& pattern) { return CFileList(pattern, false, false).GetCount(); }

bool DeleteFolderFiles(const std::string& folder) {
  const std::string f = PathWithBackslash(folder);
  CFileList list(f + "*.*", false, false);
  for (const std::string& path : list.paths) {
    const std::string native = ExistingPcFile(path).native;
    // The files before the failing one are already gone, so false does not mean that the folder is
    // unchanged.
    if (native.empty() || !platform::fs::removeFile(native)) return false;
  }
  const std::string native = ExistingPcFile(f.substr(0, f.size() - 1)).native;
  // rmdir refuses a folder that still holds something: one sub-folder left makes the result false
  // although the files were deleted.
  return !native.empty() && ::rmdir(native.c_str()) == 0;
}

bool CopyFolderFiles(const std::string& source, const std::string& target, bool failIfExists) {
  const std::string to = PathWithBackslash(target);
  // Made before the source is listed, so an empty list still leaves the target folder behind and
  // gives true.
  if (!MakeFolderTree(to.substr(0, to.size() - 1))) return false;
  const platform::fs::ExistingTarget existing =
      failIfExists ? platform::fs::ExistingTarget::Keep : platform::fs::ExistingTarget::Replace;
  CFileList list(PathWithBackslash(source) + "*.*", false, false);
  for (std::size_t i = 0; i < list.paths.size(); ++i) {
    const std::string from = ExistingPcFile(list.paths[i]).native;
    // The source must stand there already, while the last part of a target may be a new name.
    const std::string native = PcFileToWrite(to + list.names[i]).native;
    // Beside an old file and in its place only when whole: a failed copy keeps it.
    if (from.empty() || native.empty() || !platform::fs::copyFile(from, native, platform::fs::intoFolder({from}, existing)))
      return false;
  }
  return true;
}

bool SetTempEnvironment() {
  const char* tmp = std::getenv("TMP");
  if (tmp != nullptr && *tmp != 0) return true;
  const char* temp = std::getenv("TEMP");
  // The 1 overwrites: TMP may be set but empty here, and with 0 setenv would leave it empty and
  // still report success.
  if (temp != nullptr && *temp != 0) return ::setenv("TMP", temp, 1) == 0;
  // Windows falls back to a "~Temp" folder beside the system; here the program's private
  // (0700) temporary folder, so no other user can plant or read the files made there.
  const std::string folder = platform::fs::processTempFolder();
  if (folder.empty()) return false;
  return ::setenv("TMP", folder.c_str(), 1) == 0 && ::setenv("TEMP", folder.c_str(), 1) == 0;
}

std::string MakeTempFileName(const std::string& folder, const std::string& prefix) {
  // Only an empty folder argument selects the private folder; a named one that cannot be resolved
  // gives "", with no fall-back.
  std::string native = folder.empty() ? platform::fs::processTempFolder() : ExistingPcFile(folder).native;
  if (native.empty()) return {};
  // The prefix without its separators (乗's second byte 0x5C is none).
  std::string safePrefix;
  // start is the first byte not yet copied: for "a\b" the separator at 1 adds "a" and moves start
  // to 2, and the rest "b" makes "ab".
  std::size_t start = 0;
  for (std::size_t at = platform::text::findNameSeparator(prefix); at != std::string::npos;
       at = platform::text::findNameSeparator(prefix, at + 1)) {
    safePrefix += prefix.substr(start, at - start);
    start = at + 1;
  }
  safePrefix += prefix.substr(start);
  const std::string made = platform::fs::makeUniqueFile(native, safePrefix);
  if (made.empty()) return {};
  return platform::fs::nativeToDrive(made);
}

int CountSerialPorts() {
  using platform::registry::Hive;
  const char* key = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
  if (!platform::registry::keyExists(Hive::LocalMachine, key)) return 0;
  return static_cast<int>(platform::registry::valueNames(Hive::LocalMachine, key).size());
}

}  // namespace fileutil
