#pragma once
// The launcher program: its single-instance rule, then the launcher dialog, run modally
// until it closes.
//
// Terrak and Sendal look for a running copy by their window title and bring it to the
// front; Pelno holds a lock named after the program and, when another copy holds it, says
// so and ends without touching the other copy.

#include "launchers/LauncherBuild.h"

#include <memory>
#include <string>

namespace platform::process {
class NamedLock;
}

namespace launchers {

class CLauncherApp {
 public:
  // programName: the executable's file name without folder and extension.
  CLauncherApp(const LauncherBuild& build, std::string programName);
  ~CLauncherApp();

  // True when this copy may run; false when another copy runs (it was brought to the
  // front, or the user was told) and this one ends.
  bool ClaimSingleInstance();
  // The single-instance rule and the modal dialog. Returns false in every case: the
  // program ends when the dialog closes.
  bool InitInstance();

 private:
  bool claimByTitle();
  bool claimByLock();

  const LauncherBuild& build_;
  std::string programName_;
  std::unique_ptr<platform::process::NamedLock> lock_;
};

// The whole program: the application objects, the prompt port, InitInstance. The exit code.
int runLauncher(const LauncherBuild& build, int argc, char** argv);

// The message a second Pelno shows.
inline constexpr const char* kAlreadyRunning = "本程序已经启动！";

}  // namespace launchers
