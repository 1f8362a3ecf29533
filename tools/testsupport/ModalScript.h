#pragma once
// Widget tests: runs start(), which opens a modal window of type Window (a dialog, a file
// dialog), and lets script act on that window once it is shown. The script must close it;
// a window of another kind, or one left open, fails the test. Returns whether the script ran.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

template <typename Window>
bool whileModal(const std::function<void(Window&)>& script, const std::function<void()>& start) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    QWidget* active = QApplication::activeModalWidget();
    auto* window = qobject_cast<Window*>(active);
    if (!window) {
      ADD_FAILURE() << "no modal window of the expected kind is open";
      if (active) active->close();
      return;
    }
    ran = true;
    script(*window);
    if (window->isVisible()) {
      ADD_FAILURE() << "the script left the window open";
      window->close();
    }
  });
  start();
  return ran;
}

}  // namespace testsupport
