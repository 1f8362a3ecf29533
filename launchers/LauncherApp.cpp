/*
 * Takes one launcher from start to exit. runLauncher sets up the Qt objects and the string table,
 * and InitInstance then applies the build's single-instance rule and shows the dialog modally. The
 * QApplication has to exist first, since the refusal message, the icon and the dialog all need it.
 * The exit code is 0 whether the dialog was shown or the start was refused.
 */
#include "launchers/LauncherApp.h"

#include "launchers/LauncherArt.h"
#include "launchers/LauncherDialog.h"
#include "platform/process/NamedLock.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/QtPromptPort.h"
#include "platform/ui/WindowActivation.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace launchers {

CLauncherApp::CLauncherApp(const LauncherBuild& build, std::string programName)
    : build_(build), programName_(std::move(programName)) {}

CLauncherApp::~CLauncherApp() = default;

bool CLauncherApp::ClaimSingleInstance() {
  return build_.rule == SingleInstanceRule::WindowTitle ? claimByTitle() : claimByLock();
}

bool CLauncherApp::claimByTitle() {
  const QString title = buildString(build_, kTitleString);
  if (platform::ui::findWindow(platform::ui::WindowMatch::Title, title, true)) return false;
  // From here on a second start finds this copy's window by its title.
  QString error;
  // A failed listen is reported on stderr only; this copy still runs.
  if (!platform::ui::WindowActivationServer::instance().listen(&error))
    std::fprintf(stderr, "%s: a second start will not find this window: %s\n", build_.name.c_str(),
                 error.toLocal8Bit().constData());
  return true;
}

bool CLauncherApp::claimByLock() {
  std::string error;
  // Held in a member, the lock outlives the dialog and goes with the launcher object. Only a null
  // lock with an empty error counts as another copy running.
  lock_ = platform::process::NamedLock::tryAcquire(programName_, &error);
  // Without a lock file at all nothing says another copy runs: go on as the only one.
  if (lock_ || !error.empty()) return true;
  platform::prompt::show(kAlreadyRunning, "", platform::prompt::Icon::None);
  return false;
}

bool CLauncherApp::InitInstance() {
  // Set before the claim, so a refusal message comes after the look is in place.
  platform::ui::SetProgramLook(launcherIcon(build_, kProgramIcon), build_.language);
  if (!ClaimSingleInstance()) return false;
  CLauncherDlg dialog(build_);
  dialog.exec();
  return false;
}

int runLauncher(const LauncherBuild& build, int argc, char** argv) {
  QApplication qt(argc, argv);
  platform::ui::Application application(build.name);
  platform::ui::QtPromptPort prompt;
  useStrings(build);
  CLauncherApp launcher(build, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString());
  launcher.InitInstance();
  return 0;
}

}  // namespace launchers
