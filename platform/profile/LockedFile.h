#pragma once
// The read-modify-write every profile change goes through: an exclusive flock on a lock
// file beside the INI file, then the current text, then an atomic replace. Two programs
// changing different keys of one file at the same moment both keep their change.
//
// The lock belongs to the file, not to a user or a session: every program run by any user
// (an installer as root, a desktop program) takes the same one.

#include "platform/fs/FileLock.h"
#include "platform/profile/IniDocument.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform::profile {

// Loads path (a missing file is empty), lets edit change the document and saves it when it
// changed. Returns "" on success, else a message naming the file and the reason.
std::string editLocked(const std::string& path, const std::function<void(IniDocument&)>& edit);

// The document as it is on disk now; a missing or unreadable file reads as empty.
IniDocument loadForReading(const std::string& path);

// Holds the lock every write of an INI file takes, across several reads and writes, so a
// change that spans calls (read a list, extend it, write it back) is one step for every
// program sharing the file. Writes of this thread inside it take the lock again without
// waiting; other threads and processes wait until it goes.
class ProfileLock {
 public:
  // file is resolved as the profile functions resolve it; bound: how long another holder is
  // waited for (zero: not at all, for a reader that must not stop a window's thread);
  // cancelled: asked while waiting, true ends the wait (FileLock.h), the lock not taken.
  // Without a cancel check a wait goes the way this thread waits (LockWait.h), as every
  // profile change does.
  explicit ProfileLock(const std::string& file, std::chrono::milliseconds bound = fs::FileLock::kDefaultBound,
                       const std::function<bool()>& cancelled = {});
  bool locked() const { return lock_->locked(); }
  // Why the lock could not be taken, naming the file; empty when locked.
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::optional<fs::FileLock> lock_;
  std::string error_;
};

}  // namespace platform::profile
