#include "platform/ui/ProfileLockWait.h"

#include "platform/fs/DiskFile.h"
#include "platform/text/ShownName.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PumpedProgress.h"

#include <QApplication>

namespace platform::ui {

profile::LockWait PumpedProfileLockWait() {
  return [](const std::string& file, const profile::WaitForLock& wait) {
    // The profile as the user reads every path: its drive path.
    const std::string shown = fs::shownPath(file);
    PumpedProgress progress(QApplication::activeWindow(), QCoreApplication::applicationName(),
                            QString::fromStdString(texts::waitingForProfile(shown)),
                            QString::fromStdString(texts::cancel()));
    wait(progress.cancelCheck());
  };
}

}  // namespace platform::ui
