#include "platform/ui/ProfileLockWait.h"

#include "platform/fs/DiskFile.h"
#include "platform/text/ShownName.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PumpedProgress.h"

#include <QApplication>

#include <set>

namespace platform::ui {

namespace {

// The files whose wait the user cancelled in the action the window's thread is running (a
// click's or a key's handler, until it returns to the event loop). One action may change a
// file several times (a dialog's folder, its file type, its own values): one Cancel answers
// for them all, instead of a wait for each.
std::set<std::string>& cancelledInThisAction() {
  static std::set<std::string> files;
  return files;
}

void rememberUntilTheActionEnds(const std::string& file) {
  if (!cancelledInThisAction().insert(file).second) return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [file] { cancelledInThisAction().erase(file); }, Qt::QueuedConnection);
}

}  // namespace

profile::LockWait PumpedProfileLockWait() {
  return [](const std::string& file, const profile::WaitForLock& wait) {
    if (cancelledInThisAction().count(file) != 0) {
      wait([] { return true; });
      return;
    }
    // The profile as the user reads every path: its drive path.
    const std::string shown = fs::shownPath(file);
    PumpedProgress progress(QApplication::activeWindow(), QCoreApplication::applicationName(),
                            QString::fromStdString(texts::waitingForProfile(shown)),
                            QString::fromStdString(texts::cancel()));
    wait(progress.cancelCheck());
    if (progress.cancelled()) rememberUntilTheActionEnds(file);
  };
}

}  // namespace platform::ui
