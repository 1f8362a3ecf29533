#include "levelling-report/BackgroundWork.h"

#include "levelling-report/QuentaTexts.h"
#include "platform/ui/UserInputHold.h"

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

// The progress dialog, shown once the work has lasted a while, and the input held back.
class ProgressWindow {
 public:
  ProgressWindow(QWidget* parent, const QString& label)
      : dialog(label, quentaText(kCancelWork), 0, 0, parent), blocker(&dialog, platform::ui::UserInputHold::Close::Hold) {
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
  platform::ui::UserInputHold blocker;
  QElapsedTimer clock;
  // The first step serves the window's events at once, however short the work.
  qint64 lastPump = -kPumpEveryMs;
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
