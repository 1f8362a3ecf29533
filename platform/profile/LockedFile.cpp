#include "platform/profile/LockedFile.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/InPlaceSave.h"
#include "platform/fs/Path.h"
#include "platform/profile/LockWait.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/FileNameCase.h"

#include <atomic>
#include <cerrno>
#include <optional>

namespace platform::profile {

namespace {

// Lock files are made readable and writable for all (a lock file another user made is
// still locked through a read-only descriptor, see FileLock.h).
constexpr unsigned kLockFileMode = 0666;

// One lock per file whatever the case its callers spell it in: "Mirel.INI" and "mirel.ini"
// are one file to the programs sharing it.
std::string lockPathFor(const std::string& path) {
  const std::string folder = fs::directoryOf(path);
  const std::string name = "." + text::fileNameLower(fs::nativeFileName(path)) + ".lock";
  return folder.empty() ? name : fs::join(folder, name);
}

// Takes the lock of path into lock: a caller's own cancel check, or none and no bound, waits
// as asked; any other wait goes the way this thread waits (LockWait.h).
void takeLock(std::optional<fs::FileLock>& lock, const std::string& path, std::chrono::milliseconds bound,
              const std::function<bool()>& cancelled) {
  if (cancelled || bound.count() == 0) {
    lock.emplace(lockPathFor(path), kLockFileMode, bound, cancelled);
    return;
  }
  lockAsThisThreadWaits(lock, lockPathFor(path), kLockFileMode, path, bound);
}

std::string lockFailure(const std::string& path, const fs::FileLock& lock) {
  if (lock.errorNumber() == EACCES || lock.errorNumber() == EPERM || lock.errorNumber() == EROFS)
    return "cannot lock " + path + ": its lock file " + lockPathFor(path) +
           " cannot be made (" + lock.error() + "); whoever may write the folder must create it";
  return "cannot lock " + path + ": " + lock.error();
}

// A system-wide installation may leave a shared file writable for all in a folder that is
// not: no temporary file can be made beside it, so the file is overwritten in place. That
// is safe from the suite's other writers because they all wait for the lock held here; a
// failure puts the old content back (InPlaceSave.h).
fs::Result save(const std::string& path, const std::string& text) {
  if (fs::fileExists(path) && !fs::replaceableByRename(path)) return fs::overwriteInPlace(path, text);
  return fs::atomicSave(path, text, fs::userDocument(fs::readsNothing()));
}

}  // namespace

ProfileLock::ProfileLock(const std::string& file, std::chrono::milliseconds bound,
                         const std::function<bool()>& cancelled)
    : path_(resolveProfilePath(file)) {
  takeLock(lock_, path_, bound, cancelled);
  if (!lock_->locked()) error_ = lockFailure(path_, *lock_);
}

namespace {
std::atomic<std::size_t> readsSoFar{0};
}  // namespace

std::size_t profileReadsSoFar() { return readsSoFar.load(); }

IniDocument loadForReading(const std::string& path) {
  ++readsSoFar;
  std::string bytes;
  if (!fs::fileExists(path) || !fs::readFile(path, bytes)) return {};
  return IniDocument::parse(bytes);
}

std::string editLocked(const std::string& requestedPath, const std::function<void(IniDocument&)>& edit) {
  const std::string folder = fs::directoryOf(requestedPath);
  if (!folder.empty() && !fs::directoryExists(folder))
    return "cannot write " + requestedPath + ": the folder " + folder + " does not exist";

  std::optional<fs::FileLock> lock;
  takeLock(lock, requestedPath, fs::FileLock::kDefaultBound, {});
  if (!lock->locked()) return lockFailure(requestedPath, *lock);

  // Another program may have created the file, spelled differently, while we waited.
  const std::string path = fs::resolveNoCase(requestedPath);
  std::string before;
  if (fs::fileExists(path)) {
    if (auto read = fs::readFile(path, before); !read) return read.error;
  }
  IniDocument doc = IniDocument::parse(before);
  edit(doc);
  const std::string after = doc.text();
  if (after == before && fs::fileExists(path)) return {};
  if (auto saved = save(path, after); !saved) return saved.error;
  return {};
}

}  // namespace platform::profile
