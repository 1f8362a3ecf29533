/*
 * Answers questions about files and folders by resolving a drive-letter path to a native one and
 * asking about the entry itself, without following a link in its last part. The calls for names
 * resolve and then hand over to their native counterparts. The lock check takes its files from a
 * CFileList filled on the spot, while the folder look-up fills a single CFindData without a list.
 */
#include "data-exchange/application/fileutil/FileState.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/ShareLock.h"
#include "platform/fs/ShortName.h"
#include "platform/fs/Wildcard.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fileutil {

namespace {

constexpr const char* kHiddenMark = "user.hidden";

bool dotName(const std::string& native) {
  const std::size_t slash = native.find_last_of('/');
  const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  // "/a/.b" counts as a dot name; "." and ".." are folder links and do not, nor does a path ending
  // in a slash, whose last part is empty.
  return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

bool marked(int fd) {
  // Room for two bytes lets a longer value be told from the mark: "11" returns 2 and anything
  // longer fails, so only exactly "1" counts.
  char value[2] = {};
  return ::fgetxattr(fd, kHiddenMark, value, sizeof value) == 1 && value[0] == '1';
}

// A regular file or a folder, opened without following a link and without waiting on a FIFO.
int openPlain(const std::string& native) {
  const int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  // The type is checked on the open descriptor, so it is that of the very file the caller goes on
  // to use, even if the name is given to another file meanwhile. On success the caller must close
  // the descriptor.
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::uint32_t attributesOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return kAttributeDirectory;
  if (S_ISREG(st.st_mode)) return (st.st_mode & 0222) == 0 ? kAttributeReadOnly : kAttributeArchive;
  return kAttributeSystem;
}

}  // namespace

bool IsFileHidden(const std::string& name) { return IsNativeFileHidden(ExistingPcFile(name).native); }

bool IsNativeFileHidden(const std::string& native) {
  if (native.empty()) return false;
  struct stat st {};
  if (::lstat(native.c_str(), &st) != 0) return false;
  // Tested after lstat, so a missing dot name is not reported as hidden, and before the open, so a
  // dot-named link or unreadable file still is.
  if (dotName(native)) return true;
  const int fd = openPlain(native);
  if (fd < 0) return false;
  const bool hidden = marked(fd);
  ::close(fd);
  return hidden;
}

bool SetFileHidden(const std::string& name) { return SetNativeFileHidden(ExistingPcFile(name).native); }

bool SetNativeFileHidden(const std::string& native) {
  if (native.empty()) return false;
  // Opened before the name is looked at, so a link or FIFO is refused even when it has a dot name.
  const int fd = openPlain(native);
  if (fd < 0) return false;
  bool ok = dotName(native) || marked(fd);
  if (!ok) {
    struct stat st {};
    ok = ::fstat(fd, &st) == 0 && ::fsetxattr(fd, kHiddenMark, "1", 1, 0) == 0 &&
         ((st.st_mode & S_IWUSR) != 0 || ::fchmod(fd, (st.st_mode & 07777) | S_IWUSR) == 0);
  }
  ::close(fd);
  return ok;
}

bool AnyFileLocked(const std::string& pattern) {
  if (pattern.empty()) return false;
  // Neither recursive nor deferred: the constructor has filled paths by the time it returns.
  CFileList list(pattern, false, false);
  for (const std::string& path : list.paths) {
    const std::string native = ExistingPcFile(path).native;
    // A file that was listed but no longer resolves counts as locked.
    if (native.empty()) return true;
    // A link is not opened (it counts as locked); what is no regular file (a FIFO swapped in
    // after the listing) is no file to lock and is passed over, never waited on. An existing
    // file is opened for writing without sharing and left as it is.
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return true;
    if (!S_ISREG(st.st_mode)) continue;
    const int fd = platform::fs::createFile(native, platform::fs::kGenericWrite, platform::fs::kOpenExisting, 0);
    if (fd < 0) return true;
    platform::fs::closeFile(fd);
  }
  return false;
}

bool FindFolder(const std::string& folder, CFindData& record) {
  // Clears what an earlier look left; when nothing is found, the directory attribute is all the
  // record holds.
  record = CFindData{};
  record.attributes = kAttributeDirectory;
  std::string path = folder;
  if (PathEndsInSeparator(path)) path.pop_back();
  std::string name = PathFileName(path);
  const std::string parent = PathFolder(path);
  if (path.empty()) return false;
  std::string native;
  if (platform::fs::hasWildcard(name)) {
    const std::string nativeParent = ExistingPcFile(parent).native;
    DIR* dir = nativeParent.empty() ? nullptr : ::opendir(nativeParent.c_str());
    if (dir == nullptr) return false;
    std::string found;
    // Takes the first match in readdir's order, which is not sorted, and does not ask whether it
    // is a folder; the attributes tell the caller that.
    while (dirent* e = ::readdir(dir)) {
      const std::string entry = e->d_name;
      if (entry != "." && entry != ".." && platform::fs::matchWildcard(name, entry)) {
        found = entry;
        break;
      }
    }
    ::closedir(dir);
    if (found.empty()) return false;
    name = found;
    path = parent + found;
    // Built from the entry's own bytes rather than resolved again, so it names exactly the entry
    // that matched.
    native = nativeParent + "/" + found;
  } else {
    native = ExistingPcFile(path).native;
  }
  struct stat st {};
  if (native.empty() || ::lstat(native.c_str(), &st) != 0) return false;
  record.attributes = attributesOf(st);
  record.creationTime = st.st_ctime;
  record.lastAccessTime = st.st_atime;
  record.lastWriteTime = st.st_mtime;
  // Only a regular file reports its size; folders, links and devices give 0.
  record.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  record.fileName = name.empty() ? path : name;
  // No name is reported as taken, so this short name comes from the entry's name alone and may
  // differ from the one CFileList gives it among its neighbours.
  record.shortName = platform::fs::shortName83(record.fileName, [](const std::string&) { return false; });
  record.path = path;
  return true;
}

}  // namespace fileutil
