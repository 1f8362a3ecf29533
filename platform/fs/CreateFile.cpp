#include "platform/fs/CreateFile.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/ShareLock.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

int closeWith(int fd, int error) {
  ::close(fd);
  errno = error;
  return -1;
}

// A descriptor that stands for emptying an existing file: the new file beside it, and the old
// file, locked until the descriptor is closed.
struct PendingReplacement {
  std::unique_ptr<ReplacementFile> file;
  dev_t device = 0;
  ino_t inode = 0;
  int oldFile = -1;
  dev_t oldDevice = 0;
  ino_t oldInode = 0;
  unsigned shareMode = 0;
  // A write through the descriptor failed: its close keeps the old file.
  bool spoiled = false;
  int spoiledBy = 0;  // the failed write's own error, which its close answers
};

struct Pending {
  std::mutex mutex;
  std::map<int, PendingReplacement> byDescriptor;
};

Pending& pending() {
  static Pending* const registry = new Pending;
  return *registry;
}

bool tryLock(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Whether another replacement of this program, open now, empties the same old file and, as
// this one, lets others write it: both may (Windows opens both), and that one's lock holds
// the old file for both.
bool sharedWithAPendingReplacement(const struct stat& old, unsigned shareMode) {
  if ((shareMode & kShareWrite) == 0) return false;
  std::lock_guard<std::mutex> lock(pending().mutex);
  for (const auto& [fd, entry] : pending().byDescriptor)
    if (entry.oldDevice == old.st_dev && entry.oldInode == old.st_ino && (entry.shareMode & kShareWrite) != 0) return true;
  return false;
}

// Create-always or truncate-existing on a file that exists: a new empty file beside it that
// replaces it at closeFile. The old file is refused while another open holds it in a way
// that forbids writing (its lock), and while this or another program of the suite holds it.
//
// From the open to the close the old file stays locked exclusively, whatever the sharing
// asked for: this open writes it, so Windows would refuse another program's open that does
// not let others write, which is what a lock pictures (ShareLock.h). Another program's lock
// taken meanwhile would make the close refuse the replacement ("open in another program")
// and lose every byte written: it is refused now instead.
int beginReplacement(const std::string& nativePath, bool read, unsigned shareMode, mode_t mode) {
  const int old = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (old < 0) return -1;
  struct stat st {};
  if (::fstat(old, &st) != 0) return closeWith(old, errno);
  if (!S_ISREG(st.st_mode)) return closeWith(old, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  auto file = std::make_unique<ReplacementFile>(nativePath, userDocument(readsNothing()));
  // The replacement goes before the answer, so its clean-up leaves errno as the failure set it.
  const auto fail = [&](int error) {
    file.reset();
    return closeWith(old, error);
  };
  if (!file->refusal().empty()) return fail(file->refusalCode() ? file->refusalCode() : EINVAL);
  // Any lock on the old file is an open that forbids writing it (ShareLock.h).
  if (!sharedWithAPendingReplacement(st, shareMode) && !tryLock(old, LOCK_EX)) return fail(errno);
  const int flags = O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | (read ? O_RDWR : O_WRONLY);
  const int fd = ::open(file->name().c_str(), flags, mode);
  if (fd < 0) return fail(errno);
  struct stat made {};
  if (::fstat(fd, &made) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(error);
  }
  std::lock_guard<std::mutex> lock(pending().mutex);
  pending().byDescriptor[fd] =
      PendingReplacement{std::move(file), made.st_dev, made.st_ino, old, st.st_dev, st.st_ino, shareMode, false};
  return fd;
}

// The pending replacement of fd, taken out of the registry; none when fd stands for none
// (also when the number was closed by other means and opened again for another file).
std::optional<PendingReplacement> takePending(int fd) {
  std::lock_guard<std::mutex> lock(pending().mutex);
  const auto found = pending().byDescriptor.find(fd);
  if (found == pending().byDescriptor.end()) return std::nullopt;
  PendingReplacement entry = std::move(found->second);
  pending().byDescriptor.erase(found);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_dev != entry.device || st.st_ino != entry.inode) {
    if (entry.oldFile >= 0) ::close(entry.oldFile);
    return std::nullopt;
  }
  return entry;
}

}  // namespace

int createFile(const std::string& nativePath, unsigned access, unsigned disposition, unsigned shareMode,
               mode_t mode) {
  const bool read = (access & kGenericRead) != 0;
  const bool write = (access & kGenericWrite) != 0;
  // O_NONBLOCK until the file is known to be regular: opening a FIFO waits for its peer.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
  bool truncate = false;
  switch (disposition) {
    case kCreateNew: flags |= O_CREAT | O_EXCL; break;
    case kCreateAlways: flags |= O_CREAT | O_EXCL; truncate = true; break;
    case kOpenExisting: break;
    case kOpenAlways: flags |= O_CREAT; break;
    case kTruncateExisting: truncate = true; break;
    default: errno = EINVAL; return -1;
  }
  if (truncate && !write) {
    errno = EINVAL;
    return -1;
  }
  if (nativePath.empty()) {
    errno = ENOENT;
    return -1;
  }
  // An existing file is never emptied in place: it is replaced when the new one is closed.
  if (disposition == kTruncateExisting) return beginReplacement(nativePath, read, shareMode, mode);
  // An existing read-only file is opened for reading only, also by the superuser; a new file
  // made read-only is written through the handle that made it.
  if (write && (disposition == kOpenExisting || disposition == kOpenAlways)) {
    struct stat existing {};
    if (::stat(nativePath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && isReadOnlyMode(existing.st_mode)) {
      errno = EACCES;
      return -1;
    }
  }
  const int fd = ::open(nativePath.c_str(), flags, mode);
  if (fd < 0) {
    if (disposition == kCreateAlways && errno == EEXIST) return beginReplacement(nativePath, read, shareMode, mode);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return closeWith(fd, errno);
  if (!S_ISREG(st.st_mode)) return closeWith(fd, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return closeWith(fd, errno);
  if (!lockForSharing(fd, write, shareMode)) return closeWith(fd, errno);
  return fd;
}

void spoilReplacement(int fd, int error) {
  std::lock_guard<std::mutex> lock(pending().mutex);
  const auto found = pending().byDescriptor.find(fd);
  if (found == pending().byDescriptor.end() || found->second.spoiled) return;
  found->second.spoiled = true;
  found->second.spoiledBy = error;
}

bool closeFile(int fd) {
  if (fd < 0) {
    errno = EBADF;
    return false;
  }
  std::optional<PendingReplacement> replacement = takePending(fd);
  if (!replacement) return ::close(fd) == 0;
  const bool whole = !replacement->spoiled;
  const int closed = ::close(fd);
  const int closeError = errno;
  bool placed = false;
  int error = closeError;
  if (whole && closed == 0) {
    const Result committed = replacement->file->commit();
    placed = committed.ok;
    error = committed.code ? committed.code : EIO;
  } else {
    replacement->file->discard();
    if (!whole) error = replacement->spoiledBy ? replacement->spoiledBy : EIO;
  }
  ::close(replacement->oldFile);
  if (!placed) errno = error;
  return placed;
}

bool seekToEnd(int fd) { return ::lseek(fd, 0, SEEK_END) != static_cast<off_t>(-1); }

std::uint32_t fileSize32(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) >= kInvalidFileSize32)
    return kInvalidFileSize32;
  return static_cast<std::uint32_t>(st.st_size);
}

}  // namespace platform::fs
