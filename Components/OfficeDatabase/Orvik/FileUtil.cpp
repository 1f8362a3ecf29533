#include "Components/OfficeDatabase/Orvik/FileUtil.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/fs/CopyFile.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/MoveFile.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/TempFolder.h"

namespace orvik {

namespace fs = std::filesystem;

namespace {

bool hasWildcard(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

std::string folderOf(const std::string& pattern) {
  const std::size_t slash = pattern.find_last_of('/');
  return slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
}

std::vector<std::string> listFilePaths(const std::string& pattern) {
  const std::string folder = folderOf(pattern);
  std::vector<std::string> paths;
  for (const std::string& name : ListFileNames(pattern)) paths.push_back(folder + name);
  return paths;
}

// Whether both files lie on one drive of the drive map, as the user reads them: a move on one
// drive renames, whatever devices lie below it.
bool onOneDrive(const char* source, const char* target) {
  std::error_code error;
  const std::string from = platform::fs::nativeToDrive(fs::absolute(source, error).lexically_normal().string());
  const std::string to = platform::fs::nativeToDrive(fs::absolute(target, error).lexically_normal().string());
  return !from.empty() && !to.empty() && from.front() == to.front();
}

bool isDirectory(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

platform::fs::Result CopyRegularFile(const std::string& source, const std::string& target, bool failIfExists) {
  return platform::fs::copyFile(
      source, target,
      platform::fs::intoFolder(platform::fs::readsNothing(), failIfExists ? platform::fs::ExistingTarget::Keep : platform::fs::ExistingTarget::Replace));
}

std::string WithSeparator(const std::string& folder) {
  if (!folder.empty() && folder.back() == '/') return folder;
  return folder + "/";
}

std::vector<std::string> ListFileNames(const std::string& pattern) {
  const std::size_t slash = pattern.find_last_of('/');
  if (slash == std::string::npos) return {};
  const std::string folder = pattern.substr(0, slash);
  // The folder is the disk's bytes ("x\\y" may be one name): searched by them, never joined as text.
  platform::fs::CFileFinder finder(std::filesystem::path(folder.empty() ? "/" : folder), pattern.substr(slash + 1));
  return finder.GetFileNames();
}

int OpenFileHandle(const char* path, unsigned access, unsigned creation, unsigned /*attributes*/,
                   unsigned shareMode) {
  if (!path || !*path) return kInvalidHandle;
  // A symbolic link is refused like a FIFO or a device.
  struct stat st {};
  if (::lstat(path, &st) == 0 && !S_ISREG(st.st_mode)) return kInvalidHandle;
  const unsigned disposition = creation == kCreateAlways ? platform::fs::kCreateAlways : platform::fs::kOpenExisting;
  return platform::fs::createFile(path, access, disposition, shareMode);
}

int CloseFileHandle(int handle) { return handle >= 0 && platform::fs::closeFile(handle); }

int ReadFileBlock(int handle, void* buffer, std::uint32_t count) {
  return platform::fs::readExactly(handle, buffer, count);
}

int WriteFileBlock(int handle, const void* buffer, std::uint32_t count) {
  return platform::fs::writeExactly(handle, buffer, count);
}

int SeekToEnd(int handle) { return platform::fs::seekToEnd(handle); }
int SeekTo(int handle, std::int64_t offset) { return ::lseek(handle, offset, SEEK_SET) >= 0; }

std::uint32_t GetFileLength(int handle) { return platform::fs::fileSize32(handle); }

int FileExists(const char* path) {
  if (!path || !*path) return false;
  const std::string text = path;
  if (hasWildcard(text)) return !ListFileNames(text).empty();
  struct stat st {};
  return ::stat(path, &st) == 0;
}

int CountFiles(const char* pattern) { return pattern ? static_cast<int>(ListFileNames(pattern).size()) : 0; }

int HideFile(const char* path) {
  struct stat st {};
  return path && *path && ::stat(path, &st) == 0;
}

int AnyFileInUse(const char* pattern) {
  if (!pattern || !*pattern) return false;
  for (const std::string& path : listFilePaths(pattern)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    if (!free) return true;
  }
  return false;
}

int MakePath(const char* path) {
  if (!path || std::strlen(path) < 2) return false;
  const std::string text = path;
  if (text.find('/') == std::string::npos) return false;
  std::error_code error;
  fs::create_directories(text, error);
  return isDirectory(text);
}

int DeleteFolder(const char* folder) {
  if (!folder || !*folder) return false;
  for (const std::string& file : listFilePaths(WithSeparator(folder) + "*.*"))
    if (!platform::fs::removeFile(file)) return false;
  return ::rmdir(folder) == 0;
}

namespace {

int copyFolderFiles(const char* source, const char* target, int failIfExists, platform::fs::CopiedTimes times) {
  if (!source || !target || !MakePath(target)) return false;
  const std::string from = WithSeparator(source);
  const std::string to = WithSeparator(target);
  const platform::fs::ReplaceRules rules = platform::fs::intoFolder(
      platform::fs::readsNothing(), failIfExists ? platform::fs::ExistingTarget::Keep : platform::fs::ExistingTarget::Replace);
  for (const std::string& name : ListFileNames(from + "*.*"))
    if (!platform::fs::copyFile(from + name, to + name, rules, times)) return false;
  return true;
}

}  // namespace

int CopyFolderFiles(const char* source, const char* target, int failIfExists) {
  return copyFolderFiles(source, target, failIfExists, platform::fs::CopiedTimes::Now);
}

int MoveFolder(const char* source, const char* target, int failIfExists) {
  if (!source || !target || !*source || !*target) return false;
  // On one file system a rename that never takes the place of what stands at the target (an
  // empty folder too), as the system's folder move does; to another, the files are copied with
  // their last-write times. A folder holding a held file is refused either way (moveFile asks
  // that before it tries the rename).
  const platform::fs::Result moved = platform::fs::moveFile(source, target, platform::fs::ExistingTarget::Keep);
  if (moved) return true;
  if (moved.code != EXDEV) return false;
  if (!copyFolderFiles(source, target, failIfExists, platform::fs::CopiedTimes::OfTheSource)) return false;
  DeleteFolder(source);
  return true;
}

int MoveFileOrCopy(const char* source, const char* target) {
  if (!source || !target || !*source || !*target) return false;
  struct stat st {};
  if (::lstat(source, &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // A move on one drive never replaces a target; a move to another drive replaces it, beside
  // it first and in its place only when whole. The devices below play no part: the one move
  // renames on one and copies across two by the same rules. Either way a file this or
  // another program holds stays where it is.
  const platform::fs::ExistingTarget existing =
      onOneDrive(source, target) ? platform::fs::ExistingTarget::Keep : platform::fs::ExistingTarget::Replace;
  return static_cast<bool>(platform::fs::moveFile(source, target, existing));
}

int FindFolder(const char* path) {
  if (!path || !*path) return false;
  std::string folder = path;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return isDirectory(folder);
}

const char* PrepareTempFolder() {
  static std::string folder;
  if (const char* tmp = std::getenv("TMP"); tmp && *tmp) return folder = tmp, folder.c_str();
  if (const char* temp = std::getenv("TEMP"); temp && *temp) {
    folder = temp;
    ::setenv("TMP", folder.c_str(), 1);
    return folder.c_str();
  }
  folder = platform::fs::processTempFolder();
  if (folder.empty()) return nullptr;
  ::setenv("TMP", folder.c_str(), 1);
  ::setenv("TEMP", folder.c_str(), 1);
  return folder.c_str();
}

const char* MakeTempFileName(const char* folder, const char* prefix) {
  static std::string name;
  if (!folder || !*folder || !PrepareTempFolder()) return nullptr;
  name = platform::fs::makeUniqueFile(WithSeparator(folder), prefix ? std::string(prefix).substr(0, 3) : std::string());
  if (name.empty()) return nullptr;
  return name.c_str();
}

}  // namespace orvik
