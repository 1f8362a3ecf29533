#pragma once
// A file held open by another program of the suite: a child process that holds it through
// platform/fs's OpenFile (as a document window does) until the object goes. The child is
// ready when the constructor returns; it ends when the parent closes its end of the pipe
// (also when the parent dies), so no wait is unbounded.

#include "platform/fs/OpenFiles.h"

#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace platform::fs::testing {

class HeldByAnotherProgram {
 public:
  explicit HeldByAnotherProgram(const std::string& path) {
    int ready[2];
    int quit[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(quit) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(quit[1]);
      const OpenFile hold(path);
      const char held = hold.holds() ? 'y' : 'n';
      if (::write(ready[1], &held, 1) != 1) ::_exit(2);
      char ignored;
      while (::read(quit[0], &ignored, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(quit[0]);
    quit_ = quit[1];
    char held = 'n';
    holds_ = child_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
  }
  ~HeldByAnotherProgram() {
    if (quit_ >= 0) ::close(quit_);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
  HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;

  // Whether the other program holds the file.
  bool holds() const { return holds_; }

 private:
  pid_t child_ = -1;
  int quit_ = -1;
  bool holds_ = false;
};

}  // namespace platform::fs::testing
