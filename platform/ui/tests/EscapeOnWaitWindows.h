#pragma once
// A user who presses Escape on every wait window that shows (the key where the active window's
// focus is, through the shortcuts as a keyboard's key goes), moving the test clock on so that
// each shows; the label of the last is kept. A wait Escape did not end is ended by giveUp after
// a few presses, so that the test fails instead of waiting out the lock's bound; so is a wait
// that serves the window's events on after its window took the Escape (the key heard, the
// wait gone on): those events come only from the wait's own asks whether to go on, the first
// of which ends a wait that hears its Cancel.

#include "platform/process/Clock.h"
#include "platform/ui/PumpedProgress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

class EscapeOnWaitWindows {
 public:
  EscapeOnWaitWindows(platform::process::ManualClock& clock, std::function<void()> giveUp) {
    QObject::connect(&timer_, &QTimer::timeout, [this, &clock, giveUp = std::move(giveUp)] {
      clock.advanceMs(platform::ui::PumpedProgress::kShowAfterMs);
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(window);
        if (progress == nullptr || !progress->isVisible() || progress->wasCanceled()) continue;
        label = progress->labelText();
        ++escapes;
        turnsAfterEscape_ = 0;
        QApplication::setActiveWindow(progress);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : progress, Qt::Key_Escape);
      }
      if (escapes > 0) ++turnsAfterEscape_;
      if (escapes > 5 || turnsAfterEscape_ > kTurnsAfterEscape) giveUp();
    });
    timer_.start(10);
  }
  void stop() { timer_.stop(); }

  int escapes = 0;
  QString label;

 private:
  static constexpr int kTurnsAfterEscape = 20;
  int turnsAfterEscape_ = 0;
  QTimer timer_;
};
