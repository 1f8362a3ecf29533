#pragma once
// A named lock shared by every process of the user: a flock on a file under
// $XDG_RUNTIME_DIR/Terrak (or /tmp/Terrak-<uid>). It stands where the original used a
// named mutex to find out whether a program already runs. Released when the object goes
// or the process ends.

#include <memory>
#include <string>

namespace platform::process {

class NamedLock {
 public:
  // The lock when it was free; nullptr when another holder has it, or when the lock file
  // cannot be made at all: then *error (when given) says why and stays empty otherwise.
  static std::unique_ptr<NamedLock> tryAcquire(const std::string& name, std::string* error = nullptr);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;
  const std::string& path() const { return path_; }

 private:
  NamedLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

// The folder for the suite's run-time files (locks, sockets), created 0700 on first use.
std::string runtimeFolder();

}  // namespace platform::process
