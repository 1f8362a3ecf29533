#pragma once
// A file held open by another program of the suite: a child process that holds it as a
// document window's OpenFile does (OpenFiles.h: the file open, with the shared lock of
// ShareLock.h) until the object goes. The child is ready when the constructor returns; it
// ends when the parent closes its end of the pipe (also when the parent dies), so no wait is
// unbounded.
//
// The child is forked from a test that may run threads (a window's workers, a serial line's
// reader): it makes only system calls, never an allocation or a lock another thread may have
// held at the fork, and keeps none of the test's descriptors (a serial port's lock stays
// the test's). The pipes close on exec, so a program the test starts later (an instrument
// simulator) never keeps the child waiting.

#include "platform/fs/ShareLock.h"

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::fs::testing {

class HeldByAnotherProgram {
 public:
  explicit HeldByAnotherProgram(const std::string& path) {
    int ready[2];
    int quit[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(quit, O_CLOEXEC) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    child_ = ::fork();
    if (child_ == 0) holdUntilQuit(path.c_str(), quit[0], ready[1]);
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
  // The child: its pipe ends become its standard input and output, every other descriptor
  // of the test is closed, the regular file at path is opened and locked as OpenFile does,
  // and it waits for the end of its input.
  [[noreturn]] static void holdUntilQuit(const char* path, int quit, int ready) {
    if (::dup2(quit, 0) != 0 || ::dup2(ready, 1) != 1) ::_exit(2);
    ::close_range(3, ~0u, 0);
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    const bool holds = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockForSharing(fd, false, kShareRead);
    const char held = holds ? 'y' : 'n';
    if (::write(1, &held, 1) != 1) ::_exit(2);
    char ignored;
    while (::read(0, &ignored, 1) > 0) {
    }
    ::_exit(0);
  }

  pid_t child_ = -1;
  int quit_ = -1;
  bool holds_ = false;
};

}  // namespace platform::fs::testing
