#include "software-upload/application/windows/WaitBoxRun.h"

#include "platform/prompt/Prompt.h"
#include "software-upload/application/windows/WaitDialog.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace fenlo {
namespace {

// The user of the work's messages: each stays open while the user reads it, the second one
// until the wait box comes over it or three times the box's former way back (300 ms) went by.
// It notes whether the box showed while a message was open, read from the box's own events.
class ReadingUser : public platform::prompt::PromptPort, public QObject {
 public:
  ReadingUser() : installed_(this) { qApp->installEventFilter(this); }
  ~ReadingUser() override { qApp->removeEventFilter(this); }

  platform::prompt::Reply ask(const platform::prompt::Message&) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ++open_;
    if (++asked_ == 2) changed_.wait_for(lock, std::chrono::milliseconds(900), [this] { return shownOverAMessage_; });
    --open_;
    return {};
  }

  bool shownOverAMessage() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return shownOverAMessage_;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<CWaitDialog*>(watched)) {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (open_ > 0) shownOverAMessage_ = true;
      changed_.notify_all();
    }
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int open_ = 0;
  int asked_ = 0;
  bool shownOverAMessage_ = false;
  platform::prompt::ScopedPort installed_;
};

TEST(WaitBoxRun, TheBoxStaysAwayWhileTheWorkAsksTwoMessagesInARow) {
  QWidget window;
  window.show();
  ReadingUser user;
  std::unique_ptr<CWaitDialog> box;
  const std::optional<int> result = runBehindWaitBox(window, 329, box, [] {}, [] {
    platform::prompt::show("first", "", platform::prompt::Icon::Warning);
    platform::prompt::show("second", "", platform::prompt::Icon::Warning);
    return 7;
  });
  EXPECT_EQ(result, 7);
  EXPECT_FALSE(user.shownOverAMessage());
}

}  // namespace
}  // namespace fenlo
