#include "platform/ui/ProfileLockWait.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PumpedProgress.h"

#include <QApplication>

namespace platform::ui {

profile::LockWait PumpedProfileLockWait() {
  return [](const std::string& file, const profile::WaitForLock& wait) {
    PumpedProgress progress(QApplication::activeWindow(), QCoreApplication::applicationName(),
                            QString::fromStdString(texts::waitingForProfile(text::shownFileName(file).toStdString())),
                            QString::fromStdString(texts::cancel()));
    wait(progress.cancelCheck());
  };
}

}  // namespace platform::ui
