#pragma once
// An exclusive lock held on a lock file for the object's lifetime (flock, waiting until
// the other holder lets go). Writers of files that several programs share take it around
// their read-modify-write.

#include <string>

namespace platform::fs {

class FileLock {
 public:
  // mode: the permission bits the lock file is created with.
  explicit FileLock(const std::string& lockPath, unsigned mode = 0600);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool locked() const { return fd_ >= 0; }
  // Why the lock could not be taken (strerror text), empty when locked.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace platform::fs
