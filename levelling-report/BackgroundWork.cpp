#include "levelling-report/BackgroundWork.h"

#include "levelling-report/QuentaTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <exception>
#include <thread>

namespace quenta {
namespace {

// The dialog appears only for work that lasts.
constexpr qint64 kShowAfterMs = 300;
// The window's thread serves its events at least this often while pumped work runs.
constexpr qint64 kPumpEveryMs = 15;

// Swallows the user's input to every window but the progress dialog while work runs.
class InputBlocker : public QObject {
 public:
  explicit InputBlocker(QWidget* allowed) : allowed_(allowed) { qApp->installEventFilter(this); }
  ~InputBlocker() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::Shortcut:
      case QEvent::Close: {
        auto* widget = qobject_cast<QWidget*>(target);
        if (widget && (widget == allowed_ || allowed_->isAncestorOf(widget))) return false;
        event->ignore();  // a close that is not accepted leaves the window open
        return true;
      }
      default:
        return false;
    }
  }

 private:
  QWidget* allowed_;
};

// The progress dialog, shown once the work has lasted a while, and the input held back.
class ProgressWindow {
 public:
  ProgressWindow(QWidget* parent, const QString& label)
      : dialog(label, quentaText(kCancelWork), 0, 0, parent), blocker(&dialog) {
    dialog.setWindowTitle(quentaText(kCaption));
    dialog.setMinimumDuration(INT_MAX);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    clock.start();
  }

  // Shows done of total (a busy bar while total is 0); false once the user cancelled.
  bool update(std::size_t done, std::size_t total) {
    if (!dialog.isVisible() && !dialog.wasCanceled() && clock.elapsed() >= kShowAfterMs) dialog.show();
    const int maximum = static_cast<int>(std::min<std::size_t>(total, INT_MAX));
    if (dialog.maximum() != maximum) dialog.setMaximum(maximum);
    if (maximum > 0) dialog.setValue(static_cast<int>(std::min<std::size_t>(done, std::size_t(maximum))));
    return !dialog.wasCanceled();
  }

  QProgressDialog dialog;
  InputBlocker blocker;
  QElapsedTimer clock;
  qint64 lastPump = 0;
};

}  // namespace

struct PumpedProgress::State : ProgressWindow {
  using ProgressWindow::ProgressWindow;
};

PumpedProgress::PumpedProgress(QWidget* parent, const QString& label) : state_(std::make_unique<State>(parent, label)) {}

PumpedProgress::~PumpedProgress() = default;

bool PumpedProgress::step(std::size_t done, std::size_t total) {
  const bool going = state_->update(done, total);
  if (state_->clock.elapsed() - state_->lastPump >= kPumpEveryMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    state_->lastPump = state_->clock.elapsed();
  }
  return going && !state_->dialog.wasCanceled();
}

bool runInBackground(QWidget* parent, const QString& label, const std::function<void(WorkProgress&)>& work) {
  WorkProgress progress;
  ProgressWindow shown(parent, label);
  std::atomic<bool> finished{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work(progress);
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
  });
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (finished) {
      loop.quit();
      return;
    }
    if (!shown.update(progress.done(), progress.total())) progress.requestStop();
  });
  poll.start();
  loop.exec();
  worker.join();
  if (failure) std::rethrow_exception(failure);
  return !progress.stopRequested();
}

}  // namespace quenta
