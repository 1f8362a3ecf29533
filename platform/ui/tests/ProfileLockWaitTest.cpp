// A profile change on the window's thread that finds another program holding the file's lock
// waits through a progress window that names the file as it reads; its Cancel ends the wait and the
// change is not made. The program object installs that wait for its thread while it lives.

#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/process/Clock.h"
#include "platform/profile/LockWait.h"
#include "platform/profile/LockedFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/PumpedProgress.h"
#include "platform/ui/tests/EscapeOnWaitWindows.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// Another program's hold of a profile file's lock, from a thread of its own, until release.
class HeldProfileLock {
 public:
  explicit HeldProfileLock(const std::string& file)
      : holder_([this, file] {
          const platform::profile::ProfileLock lock(file);
          held_.set_value();
          release_.get_future().wait();
        }) {
    held_.get_future().wait();
  }
  ~HeldProfileLock() { release(); }
  void release() {
    if (!holder_.joinable()) return;
    release_.set_value();
    holder_.join();
  }

 private:
  std::promise<void> held_;
  std::promise<void> release_;
  std::thread holder_;
};

TEST(ProfileLockWait, AWriteOnTheWindowsThreadShowsTheWaitAndItsCancelEndsIt) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  testsupport::ScopedRegistry registry;
  testsupport::TempDir dir;
  // A folder named in GBK bytes (测乗), as a program of code page 936 makes it.
  const std::string file = dir.write("\xB2\xE2\x81\x5C/ulm.ini", "[Tools]\r\nName1=a\r\n");
  {
    platform::ui::Application app("LockProbe");
    HeldProfileLock held(file);
    bool advanced = false;
    QString label;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!advanced) {
        clock.advanceMs(platform::ui::PumpedProgress::kShowAfterMs);
        advanced = true;
        return;
      }
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(window);
        if (progress == nullptr || !progress->isVisible()) continue;
        label = progress->labelText();
        user.stop();
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        return;
      }
    });
    user.start(10);
    const platform::profile::WriteResult written = platform::profile::writeString(file, "Tools", "Name2", "b");
    held.release();
    EXPECT_FALSE(written);
    EXPECT_NE(written.error.find("was cancelled"), std::string::npos) << written.error;
    EXPECT_NE(label.toStdString().find(platform::fs::shownPath(dir.file("测乗/ulm.ini"))), std::string::npos)
        << "the wait names the file as it reads: " << label.toStdString();
    EXPECT_EQ(dir.read("\xB2\xE2\x81\x5C/ulm.ini"), "[Tools]\r\nName1=a\r\n") << "nothing of the cancelled change";
  }
  EXPECT_FALSE(platform::profile::thisThreadsLockWait()) << "the program object's wait outlived it";
}

// Escape in the wait window ends the wait as its Cancel does (the key where the active
// window's focus is, through the shortcuts as a keyboard's key goes), and the window names
// the file by the drive path the user knows it by.
TEST(ProfileLockWait, EscapeEndsTheWaitAndTheWindowNamesTheDrivePath) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  testsupport::ScopedRegistry registry;
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive{'C', dir.path()};
  const std::string file = dir.write("WINDOWS/NVX220.INI", "[Tools]\r\n");
  platform::ui::Application app("LockProbe");
  HeldProfileLock held(file);
  EscapeOnWaitWindows user(clock, [&] { held.release(); });
  const platform::profile::WriteResult written = platform::profile::writeString(file, "Tools", "Name", "b");
  user.stop();
  held.release();
  EXPECT_EQ(user.escapes, 1) << "Escape did not end the wait";
  EXPECT_FALSE(written);
  EXPECT_NE(user.label.toStdString().find("C:\\WINDOWS\\NVX220.INI"), std::string::npos) << user.label.toStdString();
  EXPECT_EQ(dir.read("WINDOWS/NVX220.INI"), "[Tools]\r\n");
}


// Cancels every wait window that shows, counting them; the clock moves on so that each shows.
class CancellingUser {
 public:
  explicit CancellingUser(platform::process::ManualClock& clock) {
    QObject::connect(&timer_, &QTimer::timeout, [this, &clock] {
      clock.advanceMs(platform::ui::PumpedProgress::kShowAfterMs);
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(window);
        if (progress == nullptr || !progress->isVisible() || progress->wasCanceled()) continue;
        ++cancelled;
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
      }
    });
    timer_.start(10);
  }
  int cancelled = 0;

 private:
  QTimer timer_;
};

// One action (a dialog's OK) changes a file several times: a held lock is waited for once,
// its one Cancel answers for every change of that action, and the next action waits again.
TEST(ProfileLockWait, OneActionWaitsOnceForAHeldFile) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  testsupport::ScopedRegistry registry;
  testsupport::TempDir dir;
  const std::string file = dir.write("Nvx220.INI", "[CNvxDialogCustomFile]\r\n");
  platform::ui::Application app("LockProbe");
  HeldProfileLock held(file);
  CancellingUser user(clock);
  std::vector<bool> written;
  const auto action = [&] {
    for (const char* entry : {"InitialPath", "FileType", "ViewStyle", "Columns"})
      written.push_back(platform::profile::writeString(file, "CNvxDialogCustomFile", entry, "1").ok);
  };
  action();
  EXPECT_EQ(user.cancelled, 1) << "one action, one wait";
  QApplication::processEvents();
  action();
  held.release();
  EXPECT_EQ(user.cancelled, 2) << "the next action waits again";
  EXPECT_EQ(written, std::vector<bool>(8, false));
  EXPECT_EQ(dir.read("Nvx220.INI"), "[CNvxDialogCustomFile]\r\n") << "nothing of the cancelled changes";
}

}  // namespace
