#pragma once
// Widget tests: runs start(), which opens a modal window of type Window (a dialog, a file
// dialog), and lets script act on that window once it is shown (the first modal window
// that opens). The script must close it;
// a window of another kind, or one left open, fails the test. Returns whether the script ran.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

template <typename Window>
bool whileModal(const std::function<void(Window&)>& script, const std::function<void()>& start) {
  bool ran = false;
  // Asked again while no modal window is open yet: a window may first wait for something
  // behind a modeless wait box (an instrument's connection) while the window's thread serves
  // events. Nothing is asked once start() has returned.
  const auto alive = std::make_shared<bool>(true);
  std::function<void()> attempt;
  const auto later = [alive, &attempt] {
    QTimer::singleShot(0, [alive, &attempt] {
      if (*alive) attempt();
    });
  };
  attempt = [&] {
    QWidget* active = QApplication::activeModalWidget();
    if (active == nullptr) {
      later();
      return;
    }
    auto* window = qobject_cast<Window*>(active);
    if (!window) {
      ADD_FAILURE() << "no modal window of the expected kind is open";
      active->close();
      return;
    }
    ran = true;
    script(*window);
    if (window->isVisible()) {
      ADD_FAILURE() << "the script left the window open";
      window->close();
    }
  };
  later();
  start();
  *alive = false;
  return ran;
}

// Answers the modal windows that open while it lives, one script each in the order they
// show; a window with no script left is closed with Cancel and counted as unexpected. A
// window its script left open (a file dialog that refused the name typed and keeps the user)
// is, once the keys the script left for later have been served, answered by the next script
// as the user answers the same dialog again, or closed as above: a test never waits on it for
// ever. The windows already open when it was made (the dialog a test acts in) are not its
// own, also when they are the active modal window again meanwhile.
class ModalScripts : public QObject {
 public:
  ModalScripts() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) openBefore_.emplace_back(window);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(5);
  }
  void add(std::function<void(QWidget&)> script) { scripts_.push_back(std::move(script)); }
  // From now on window is the test's own, as one open before: a window whose script started
  // something that runs inside it (a preview's print) is active again meanwhile and after.
  void adopt(QWidget& window) { openBefore_.emplace_back(&window); }
  int shown() const { return shown_; }
  int unexpected() const { return unexpected_; }
  // The class names of the windows shown, in order (for a failing test's message).
  const std::vector<std::string>& classes() const { return classes_; }
  std::size_t pending() const { return scripts_.size(); }

 private:
  void poll() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible() || window == last_) return;
    for (const QPointer<QWidget>& before : openBefore_)
      if (before == window) return;
    last_ = window;
    ++shown_;
    classes_.emplace_back(window->metaObject()->className());
    if (scripts_.empty()) {
      ++unexpected_;
      QMetaObject::invokeMethod(window, "reject");
      return;
    }
    auto script = std::move(scripts_.front());
    scripts_.pop_front();
    script(*window);
    if (!window->isVisible()) {
      last_ = nullptr;
      return;
    }
    // Posted after what the script posted (a Return pressed later): runs once that is served.
    QTimer::singleShot(0, this, [this, scripted = QPointer<QWidget>(window)] {
      if (scripted && scripted == last_ && scripted->isVisible() && QApplication::activeModalWidget() == scripted)
        last_ = nullptr;
    });
  }

  std::deque<std::function<void(QWidget&)>> scripts_;
  std::vector<QPointer<QWidget>> openBefore_;
  QTimer timer_;
  // Guarded: a window that is gone never hides a new one made at the same address.
  QPointer<QWidget> last_;
  int shown_ = 0;
  int unexpected_ = 0;
  std::vector<std::string> classes_;
};

}  // namespace testsupport
