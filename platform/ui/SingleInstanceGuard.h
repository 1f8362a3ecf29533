#pragma once
// One running copy of a program per desktop. The first start holds a named lock (the
// named mutex of the original) called "<first line of the title string> Class", starts
// answering window look-ups (WindowActivation.h) and records in its profile section
// "SingleInstance" the module file name, the lock's name and its UI thread's id. A second
// start finds the lock held, retries for about half a second (a first copy may be ending),
// then asks the first copy to bring its main window (the frame carrying the guard's name
// as its window class) to the front, and ends.

#include "platform/ui/WindowActivation.h"

#include <memory>
#include <string>

namespace platform::process {
class NamedLock;
}

namespace platform::ui {

class CSingleInstanceGuard {
 public:
  CSingleInstanceGuard();
  ~CSingleInstanceGuard();
  CSingleInstanceGuard(const CSingleInstanceGuard&) = delete;
  CSingleInstanceGuard& operator=(const CSingleInstanceGuard&) = delete;

  // True: this is the only copy. False: another copy runs (and was asked to come to the
  // front) or answering look-ups could not start (a message was shown); the caller ends.
  bool Create(unsigned titleId);
  // The guard's name, which the main frame takes as its window class name (UTF-8).
  std::string GetClassName() const { return name_; }
  bool HoldsLock() const { return lock_ != nullptr; }

  // The running copy recorded in another program's profile file (an INI file path):
  // empty when the file names no lock or the lock is no longer held. With activate its
  // window comes to the front. threadId (when given) receives the recorded "ThreadId",
  // -1 when there is none.
  static FoundWindow FindRunningInstance(const std::string& profilePath, bool activate, int* threadId = nullptr);
  // Copies the recorded "ModuleFileName" into buffer (cut to size - 1 bytes, ended by a
  // NUL) and answers the number of bytes copied; 0 and the buffer untouched when the
  // path is empty.
  static int GetRunningModuleFileName(const std::string& profilePath, char* buffer, int size);

 private:
  std::unique_ptr<process::NamedLock> lock_;
  std::string name_;
};

}  // namespace platform::ui
