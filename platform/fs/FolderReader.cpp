/*
 * Walks one directory stream, which the constructor opens and the destructor closes, and hands out
 * a name, type and inode per step. A folder that could not be opened leaves a null stream, on
 * which next answers false at once. The counters belong to the thread, not to a reader, and only
 * grow.
 */
#include "platform/fs/FolderReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform::fs {

namespace {

thread_local FolderReads readsOnThisThread;

}  // namespace

FolderReader::FolderReader(const std::filesystem::path& folder) : folder_(::opendir(folder.c_str())) {
  // A missing folder (ENOENT) sets the flag; a refused one (EACCES) does not.
  if (!folder_) unreadable_ = errno != EACCES && errno != EPERM;
}

FolderReader::~FolderReader() {
  if (folder_) ::closedir(folder_);
}

bool FolderReader::next(std::string& name, std::filesystem::file_type& type) {
  while (folder_) {
    // readdir returns null both at the end and on an error and sets errno only for the error, so a
    // stale value must be cleared first.
    errno = 0;
    const dirent* entry = ::readdir(folder_);
    if (!entry) {
      // The end, or a reading that failed (a folder of a process that ended, a disk gone).
      if (errno != 0) unreadable_ = true;
      return false;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    ++readsOnThisThread.entries;
    // Copied, because the next readdir may reuse the entry's memory.
    name = entry->d_name;
    inode_ = entry->d_ino;
    type = typeOf(*entry);
    return true;
  }
  return false;
}

std::uint64_t FolderReader::device() const {
  struct stat status {};
  if (!folder_ || ::fstat(::dirfd(folder_), &status) != 0) return 0;
  return status.st_dev;
}

std::filesystem::file_type FolderReader::typeOf(const dirent& entry) const {
  switch (entry.d_type) {
    case DT_DIR: return std::filesystem::file_type::directory;
    case DT_LNK: return std::filesystem::file_type::symlink;
    case DT_REG: return std::filesystem::file_type::regular;
    case DT_FIFO: return std::filesystem::file_type::fifo;
    case DT_SOCK: return std::filesystem::file_type::socket;
    case DT_CHR: return std::filesystem::file_type::character;
    case DT_BLK: return std::filesystem::file_type::block;
    default: break;
  }
  // Counted before the call, so a failed one counts too.
  ++readsOnThisThread.statusCalls;
  struct stat status {};
  // Looked up relative to the open folder, so no path has to be built. An entry deleted meanwhile
  // is still handed out by next, as not_found.
  if (::fstatat(::dirfd(folder_), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
    return std::filesystem::file_type::not_found;
  if (S_ISDIR(status.st_mode)) return std::filesystem::file_type::directory;
  if (S_ISLNK(status.st_mode)) return std::filesystem::file_type::symlink;
  if (S_ISFIFO(status.st_mode)) return std::filesystem::file_type::fifo;
  if (S_ISSOCK(status.st_mode)) return std::filesystem::file_type::socket;
  if (S_ISCHR(status.st_mode)) return std::filesystem::file_type::character;
  if (S_ISBLK(status.st_mode)) return std::filesystem::file_type::block;
  return std::filesystem::file_type::regular;
}

FolderReads folderReadsOnThisThread() { return readsOnThisThread; }

}  // namespace platform::fs
