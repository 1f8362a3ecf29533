#pragma once
// Starting programs from an argument vector, never through a shell and with no limit on
// the command line's length.

#include <string>
#include <vector>

namespace platform::process {

struct LaunchResult {
  bool ok = true;
  std::string error;  // names the program and the reason
  int exitCode = 0;   // run() only
  std::string output; // run() with captureOutput: standard output and error
  explicit operator bool() const { return ok; }
};

// Starts program (a path) with args and does not wait; the child is reaped by the system.
// workingFolder empty = the current folder.
LaunchResult startDetached(const std::string& program, const std::vector<std::string>& args,
                           const std::string& workingFolder = "");

// Starts program and waits for its end.
LaunchResult run(const std::string& program, const std::vector<std::string>& args,
                 bool captureOutput = false, const std::string& workingFolder = "");

// The first executable regular file named program in the folders of PATH (/usr/bin and /bin
// when PATH is unset); "" when there is none. A program naming a folder is returned as given.
std::string findOnPath(const std::string& program);

// The running executable's full path (GetModuleFileName of the program); "" when unknown.
std::string executablePath();
// The folder of the running executable (the "launcher's own folder").
std::string executableFolder();

}  // namespace platform::process
