#pragma once
// An exclusive lock held on a lock file for the object's lifetime (flock, waiting until
// the other holder lets go, at most the bound given: a holder that hangs or is stopped
// makes the lock fail with ETIMEDOUT rather than hold the caller for ever). Writers of
// files that several programs share take it around their read-modify-write.
//
// The lock file is shared by every user: one that another user created (and this one may
// not write) is opened for reading, which is all flock needs. A thread that already holds
// the lock of a file (the same lock file, however its path is spelled) may take it again:
// the inner FileLock holds nothing and the outer one keeps the lock until it goes, so a
// step made of several locked writes stays one step.

#include <chrono>
#include <functional>
#include <string>

namespace platform::fs {

class FileLock {
 public:
  // A read-modify-write of a shared file holds its lock for milliseconds.
  static constexpr std::chrono::milliseconds kDefaultBound{30000};

  // mode: the permission bits the lock file is created with; bound: how long another
  // holder is waited for; cancelled (asked while waiting, from the waiting thread): true
  // ends the wait at once, the lock not taken (ECANCELED).
  explicit FileLock(const std::string& lockPath, unsigned mode = 0600,
                    std::chrono::milliseconds bound = kDefaultBound, const std::function<bool()>& cancelled = {});
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool locked() const { return fd_ >= 0 || nested_; }
  // Why the lock could not be taken (strerror text, that the lock file is no regular
  // file: a FIFO or device there is refused, never waited on, or that another holder kept
  // it past the bound), empty when locked.
  const std::string& error() const { return error_; }
  // The errno of the failure, 0 when locked.
  int errorNumber() const { return errno_; }

 private:
  void fail(int err);

  int fd_ = -1;
  bool nested_ = false;
  int errno_ = 0;
  std::string error_;
};

}  // namespace platform::fs
