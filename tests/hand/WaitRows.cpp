// The HandTable's rows of the waits that keep the window's thread serving its events behind a
// small progress window (PumpedProgress): a profile change waiting for another program's lock,
// long work of a command on a worker thread. Escape pressed on the keyboard, as the X server
// hands it to the wait window the window manager made active, ends the wait as Cancel does.

#include "platform/profile/LockedFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/BackgroundWork.h"
#include "platform/ui/MainFrame.h"
#include "tools/testsupport/DisplayKeys.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

#include <future>
#include <string>
#include <thread>

namespace {

// A program's main window, shown and active, for the wait windows to belong to.
class WaitDesk {
 public:
  WaitDesk() {
    frame_ = new platform::ui::MainFrame(128, false);
    frame_->setWindowTitle(QStringLiteral("Main window"));
    frame_->resize(640, 480);
    app_.SetMainWnd(frame_);
    EXPECT_TRUE(hand::activate(frame_));
  }
  ~WaitDesk() { delete frame_; }

 private:
  testsupport::ScopedRegistry registry_;
  platform::ui::Application app_{"Probe"};
  platform::ui::MainFrame* frame_ = nullptr;
};

// Presses Escape on the keyboard once a wait window is shown and the window manager has made
// it the active window; counts the presses. A wait the key did not end is ended by giveUp
// after a while, so that a failing row fails instead of waiting out the program's bound.
class EscapeOnTheWait {
 public:
  explicit EscapeOnTheWait(std::function<void()> giveUp) {
    since_.start();
    QObject::connect(&poll_, &QTimer::timeout, [this, giveUp = std::move(giveUp)] {
      auto* wait = qobject_cast<QProgressDialog*>(QApplication::activeWindow());
      if (presses == 0 && wait != nullptr && wait->isVisible()) {
        ++presses;
        pressed = testsupport::pressOnDisplay(Qt::Key_Escape);
        since_.restart();
      }
      if (since_.elapsed() > 8000) {
        poll_.stop();
        giveUp();
      }
    });
    poll_.start(50);
  }
  int presses = 0;
  bool pressed = false;

 private:
  QTimer poll_;
  QElapsedTimer since_;
};

// Another program holds a profile's lock: a change of it on the window's thread waits behind
// the wait window, and Escape ends the wait with the change not made.
void escapeEndsAProfileLockWait() {
  WaitDesk desk;
  testsupport::TempDir dir;
  const std::string file = dir.write("Probe.ini", "[Tools]\r\nName1=a\r\n");
  std::promise<void> held, release;
  std::thread holder([&] {
    const platform::profile::ProfileLock lock(file);
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  bool released = false;
  const auto releaseOnce = [&] {
    if (released) return;
    released = true;
    release.set_value();
  };
  EscapeOnTheWait hand(releaseOnce);
  const platform::profile::WriteResult written = platform::profile::writeString(file, "Tools", "Name2", "b");
  releaseOnce();
  holder.join();
  EXPECT_EQ(hand.presses, 1) << "no wait window became the active window";
  EXPECT_TRUE(hand.pressed) << "the display did not take the key";
  EXPECT_FALSE(written) << "Escape did not end the wait: the write waited until the lock went";
  EXPECT_EQ(dir.read("Probe.ini"), "[Tools]\r\nName1=a\r\n") << "nothing of the cancelled change";
}

// A command's long work on a worker thread (Halvo's "=>"): Escape asks it to stop, and the
// command hears that it was cancelled.
void escapeEndsWorkInTheBackground() {
  WaitDesk desk;
  std::atomic<bool> givenUp{false};
  EscapeOnTheWait hand([&] { givenUp = true; });
  const bool finished = platform::ui::runInBackground(
      QApplication::activeWindow(), QStringLiteral("Probe"), QStringLiteral("Computing..."),
      QStringLiteral("Cancel"), [&](platform::ui::WorkProgress& progress) {
        progress.setTotal(100);
        while (!progress.stopRequested() && !givenUp) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      });
  EXPECT_EQ(hand.presses, 1) << "no wait window became the active window";
  EXPECT_TRUE(hand.pressed) << "the display did not take the key";
  EXPECT_FALSE(finished) << "Escape did not stop the work";
  EXPECT_FALSE(givenUp) << "the work ran until the row gave up";
}

std::vector<hand::Row> waitRows() {
  return {
      {"EscapeEndsAProfileLockWait", "the wait window of a profile change whose file another program holds",
       "Escape on the keyboard", "the wait ends, the change not made, the profile as it was",
       escapeEndsAProfileLockWait},
      {"EscapeEndsWorkInTheBackground", "the progress window of a command's long work (Halvo's \"=>\")",
       "Escape on the keyboard", "the work stops and the command hears it was cancelled",
       escapeEndsWorkInTheBackground},
  };
}

HAND_TABLE_ROWS(Waits, waitRows);

}  // namespace
