#include "Components/Basics/FileHelper.h"

#include "Components/Basics/Qmt.h"
#include "platform/fs/Path.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/Tree.h"
#include "platform/fs/Wildcard.h"
#include "platform/text/FileNameCase.h"
#include "platform/text/NameSeparators.h"
#include "platform/fs/FileFromText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace stdfs = std::filesystem;

struct CFileHelper::OpenFileHandle {
  explicit OpenFileHandle(int descriptor) : fd(descriptor) {}
  ~OpenFileHandle() { Qmt::CloseTextFile(fd, flushOnClose); }
  OpenFileHandle(const OpenFileHandle&) = delete;
  OpenFileHandle& operator=(const OpenFileHandle&) = delete;
  int fd;
  bool flushOnClose = true;
};

namespace {

constexpr std::size_t kMaxPath = 260;

std::string withTrailingSeparator(std::string path) {
  if (!platform::text::endsInNameSeparator(path)) path += '\\';
  return path;
}

// Folder names compared as Windows does: case ignored, either separator, one at the end.
std::string comparableFolder(std::string native) {
  if (native.empty() || native.back() != '/') native += '/';
  return platform::text::fileNameLower(native);
}

// A protected folder is the folder itself by its spelling, or by device and inode when it is
// named through a link, "." or another path. folder is the entry's own path on the disk.
bool isProtected(const std::string& folder, const std::vector<CString>* protectedFolders) {
  if (!protectedFolders) return false;
  const std::string wanted = comparableFolder(folder);
  return std::any_of(protectedFolders->begin(), protectedFolders->end(), [&](const CString& p) {
    const std::string other = platform::fs::pathOfText(p).native();
    if (other.empty()) return false;
    if (comparableFolder(other) == wanted) return true;
    return platform::fs::isFolderOrInside(folder, other) && platform::fs::isFolderOrInside(other, folder);
  });
}

bool writtenBefore(const stdfs::path& entry, std::chrono::system_clock::time_point limit) {
  struct stat info {};
  if (::lstat(entry.c_str(), &info) != 0) return false;
  const auto written = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
                       std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::nanoseconds(info.st_mtim.tv_nsec));
  return written < limit;
}

bool isRealFolder(const stdfs::directory_entry& entry) {
  std::error_code error;
  return entry.is_directory(error) && !entry.is_symlink(error);
}

std::vector<stdfs::directory_entry> matchingEntries(const stdfs::path& folder, const std::string& pattern,
                                                    bool& listed) {
  std::vector<stdfs::directory_entry> entries;
  std::error_code error;
  stdfs::directory_iterator it(folder, error);
  listed = !folder.empty() && !error;
  if (!listed) return entries;
  for (; it != stdfs::directory_iterator(); it.increment(error)) {
    if (error) break;
    if (platform::fs::matchWildcard(pattern, it->path().filename().string())) entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

std::vector<stdfs::directory_entry> matchingEntries(const std::string& folder, const std::string& pattern,
                                                    bool& listed) {
  return matchingEntries(platform::fs::pathOfText(folder), pattern, listed);
}

// Deletes what folder (by its path on the disk) holds, each entry by its own name as listed:
// a name holding "\" is that entry, never a path made again from its text.
bool deleteIn(const stdfs::path& folder, const std::string& pattern, const FindFileFilter* filter, bool recursive,
              const std::vector<CString>* protectedFolders) {
  bool listed = false;
  const auto entries = matchingEntries(folder, pattern, listed);
  // A pattern that takes every name also finds a folder's "." entry, so an empty folder
  // was found and had nothing to delete.
  if (!listed || (entries.empty() && !platform::fs::matchWildcard(pattern, "."))) return false;

  for (const auto& entry : entries) {
    const std::string native = entry.path().native();
    if (recursive && isRealFolder(entry)) {
      if (isProtected(native, protectedFolders)) continue;
      if (::rmdir(native.c_str()) != 0) {
        deleteIn(entry.path(), pattern, filter, recursive, protectedFolders);
        ::rmdir(native.c_str());
      }
      continue;
    }
    if (isRealFolder(entry)) continue;  // not recursive: folders are never unlinked
    if (filter) {
      const bool timed = filter->lastWriteTime != std::chrono::system_clock::time_point{};
      if (!timed || !writtenBefore(entry.path(), filter->lastWriteTime)) continue;
    }
    platform::fs::removeFile(native);
  }
  return true;
}

}  // namespace

CFileHelper::CFileHelper(const char* name, bool create, bool truncate) { OpenFile(name, create, truncate); }

CFileHelper::~CFileHelper() = default;

bool CFileHelper::OpenFile(const char* name, bool create, bool truncate) {
  file_.reset();
  const int fd = Qmt::OpenTextFile(name, create, truncate);
  if (fd != Qmt::kInvalidTextFile) file_ = std::make_shared<OpenFileHandle>(fd);
  return file_ != nullptr;
}

void CFileHelper::CloseFile(bool flush) {
  if (file_) file_->flushOnClose = flush;
  file_.reset();
}

bool CFileHelper::Read(unsigned char* buffer, unsigned long count) {
  if (!file_ || !buffer) return false;
  unsigned long done = 0;
  while (done < count) {
    const ssize_t got = ::read(file_->fd, buffer + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<unsigned long>(got);
  }
  return true;
}

bool CFileHelper::WriteLine(const char* text, bool timeStamp, bool newLine) {
  if (!file_) return false;
  return Qmt::WriteToFile(file_->fd, text, timeStamp, newLine);
}

int CFileHelper::GetHandle() const { return file_ ? file_->fd : Qmt::kInvalidTextFile; }

bool CFileHelper::DirectoryCreate(const char* path) {
  if (!path) return false;
  const std::string text = path;
  if (text.empty() || text.size() >= kMaxPath) return false;
  const std::string native = platform::fs::pathOfText(text).native();
  // A text that names two folders, or leads through a file, makes none.
  if (native.empty()) return false;
  struct stat info {};
  if (::stat(native.c_str(), &info) == 0) return true;
  const bool drive = std::isalpha(static_cast<unsigned char>(native[0])) && native[1] == ':';
  if (drive && native.find_first_not_of('/', 2) == std::string::npos) return true;

  // Every level from the first, relative or absolute, parents first; a drive prefix and
  // empty levels (the root, doubled separators) are no folders to make.
  const std::size_t skipped = drive ? 2 : 0;
  int lastError = 0;
  for (std::size_t end = skipped; end <= native.size(); ++end) {
    if (end < native.size() && native[end] != '/') continue;
    if (end == skipped || native[end - 1] == '/') continue;
    lastError = ::mkdir(native.substr(0, end).c_str(), 0777) == 0 ? 0 : errno;
  }
  return lastError == 0 || lastError == EEXIST;
}

bool CFileHelper::DirectoryDelete(const char* path, int onlyIfEmpty) {
  if (!path) return false;
  const std::string native = platform::fs::pathOfText(path).native();
  // Only a real folder is removed: a file (or a link) named as the folder is no folder to
  // delete, and a missing folder was not deleted by this call.
  struct stat info {};
  if (::lstat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  if (!onlyIfEmpty) return static_cast<bool>(platform::fs::removeRecursive(native));
  return ::rmdir(native.c_str()) == 0;
}

bool CFileHelper::DeleteFiles(const char* folder, const FindFileFilter* filter, bool recursive,
                              std::vector<CString>* protectedFolders) {
  if (!folder || !*folder) return false;
  const bool filtered = filter && !filter->fileName.empty();
  return deleteIn(platform::fs::pathOfText(withTrailingSeparator(folder)), filtered ? filter->fileName : "*.*", filter,
                  recursive, protectedFolders);
}

bool CFileHelper::FindFiles(const CString& folder, const CString& mask, std::vector<CString>* names) {
  if (folder.empty() || mask.empty()) return false;
  bool listed = false;
  bool found = false;
  for (const auto& entry : matchingEntries(withTrailingSeparator(folder), mask, listed)) {
    std::error_code error;
    if (entry.is_directory(error)) continue;
    if (names) names->push_back(entry.path().filename().string());
    found = true;
  }
  return found;
}
