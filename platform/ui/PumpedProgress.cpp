#include "platform/ui/PumpedProgress.h"

#include "platform/process/Clock.h"
#include "platform/ui/CaptionWidth.h"
#include "platform/ui/UserInputHold.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

namespace platform::ui {
namespace {

// The window's thread serves its events at least this often (real time: serving is no
// wait, and a test clock that stands still must not stop it).
constexpr qint64 kPumpEveryMs = 15;

}  // namespace

struct PumpedProgress::State {
  State(QWidget* parent, const QString& caption, const QString& label, const QString& cancel)
      : dialog(label, cancel, 0, 0, parent), hold(&dialog, UserInputHold::Close::Hold),
        started(process::clock().tickMs()) {
    dialog.setWindowTitle(caption);
    // The caption is read whole, also where the label is shorter.
    dialog.setMinimumWidth(captionWidth(dialog, caption));
    dialog.setMinimumDuration(INT_MAX);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // Escape rejects the window as its Cancel would: the wait ends, the window does not only
    // hide to show again at the next step.
    QObject::connect(&dialog, &QDialog::rejected, &dialog, &QProgressDialog::cancel);
    sincePump.start();
  }

  QProgressDialog dialog;
  UserInputHold hold;
  std::uint64_t started;
  QElapsedTimer sincePump;
  // The first step serves the window's events at once, however short the work.
  bool servedOnce = false;
};

PumpedProgress::PumpedProgress(QWidget* parent, const QString& caption, const QString& label, const QString& cancel)
    : state_(std::make_unique<State>(parent, caption, label, cancel)) {}

PumpedProgress::~PumpedProgress() = default;

bool PumpedProgress::update(std::size_t done, std::size_t total) {
  QProgressDialog& dialog = state_->dialog;
  if (!dialog.isVisible() && !dialog.wasCanceled() && process::clock().tickMs() - state_->started >= kShowAfterMs)
    dialog.show();
  const int maximum = static_cast<int>(std::min<std::size_t>(total, INT_MAX));
  if (dialog.maximum() != maximum) dialog.setMaximum(maximum);
  if (maximum > 0) dialog.setValue(static_cast<int>(std::min<std::size_t>(done, std::size_t(maximum))));
  return !dialog.wasCanceled();
}

bool PumpedProgress::step(std::size_t done, std::size_t total) {
  const bool going = update(done, total);
  if (!state_->servedOnce || state_->sincePump.elapsed() >= kPumpEveryMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    state_->sincePump.restart();
    state_->servedOnce = true;
  }
  return going && !cancelled();
}

std::function<bool()> PumpedProgress::cancelCheck() {
  return [this] { return !step(0, 0); };
}

bool PumpedProgress::cancelled() const { return state_->dialog.wasCanceled(); }

QProgressDialog& PumpedProgress::window() { return state_->dialog; }

}  // namespace platform::ui
