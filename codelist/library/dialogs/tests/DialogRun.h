#pragma once
// Running the library's dialogs and sheets modally from a test: the script acts on the
// shown window and ends it; a window the script leaves open fails the test.

#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace kdrtest {

template <typename Window>
int runModal(Window& window, const std::function<void()>& script) {
  QTimer::singleShot(0, [&] {
    script();
    if (window.isVisible()) {
      ADD_FAILURE() << "the script left the window open";
      window.EndDialog(platform::ui::IDCANCEL);
    }
  });
  return window.DoModal();
}

// Types text into a widget as key events, one character each.
inline void typeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

inline void saveShot(QWidget& widget, const std::string& name) {
  widget.grab().save(QString::fromStdString(testsupport::artifactPath(name)));
}

}  // namespace kdrtest
