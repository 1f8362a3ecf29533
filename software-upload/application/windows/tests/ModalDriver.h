#pragma once
// Runs a test's steps inside a modal dialog once it is on screen (its initialisation may run
// an event loop of its own before the dialog shows), and waits on the user-interface thread.

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace fenlo::testing {

// Calls steps once dialog is visible; polls every 5 ms.
inline void whenShown(QWidget& dialog, std::function<void()> steps) {
  auto* timer = new QTimer;
  QPointer<QWidget> target(&dialog);
  QObject::connect(timer, &QTimer::timeout, [timer, target, steps] {
    if (!target) {
      timer->deleteLater();
      return;
    }
    if (!target->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    steps();
  });
  timer->start(5);
}

// Runs the dialog modally; shown tells whether it ever appeared (it is closed at once if so).
template <class Dialog>
int runModal(Dialog& dialog, bool& shown) {
  shown = false;
  whenShown(dialog, [&dialog, &shown] {
    shown = true;
    dialog.reject();
  });
  return dialog.DoModal();
}

template <class Done>
bool pumpUntil(Done done, int ms = 20000) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done()) {
    if (elapsed.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace fenlo::testing
