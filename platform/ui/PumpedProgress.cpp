#include "platform/ui/PumpedProgress.h"

#include "platform/process/Clock.h"
#include "platform/ui/CaptionWidth.h"
#include "platform/ui/FixedFrame.h"
#include "platform/ui/ScreenWideText.h"
#include "platform/ui/UserInputHold.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace platform::ui {
namespace {

// The window's thread serves its events at least this often (real time: serving is no
// wait, and a test clock that stands still must not stop it).
constexpr qint64 kPumpEveryMs = 15;

// Escape pressed at the window the work belongs to ends the work as the progress window's
// Cancel does, and goes no further: a key pressed before that window shows (or while the
// window manager still gives the focus to the window behind it) is the user's Cancel, not
// a key for the window behind, which stays open. Work that belongs to no window (a wait of
// the program's start-up, before any window of it was active) is ended by Escape at any of
// the program's windows.
class EscapeAtTheOwner : public QObject {
 public:
  EscapeAtTheOwner(QProgressDialog& dialog, QWidget* owner)
      : dialog_(dialog), owner_(owner), anyWindow_(owner == nullptr) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (key->key() != Qt::Key_Escape || widget == nullptr) return false;
    if (!anyWindow_ && (!owner_ || widget->window() != owner_)) return false;
    if (event->type() == QEvent::KeyPress) dialog_.cancel();
    return true;
  }

 private:
  QProgressDialog& dialog_;
  QPointer<QWidget> owner_;
  const bool anyWindow_;
};

}  // namespace

struct PumpedProgress::State {
  State(QWidget* parent, const QString& caption, const QString& label, const QString& cancel)
      : dialog(label, cancel, 0, 0, parent), hold(&dialog, UserInputHold::Close::Hold),
        escape(dialog, parent != nullptr ? parent->window() : nullptr), started(process::clock().tickMs()) {
    dialog.setWindowTitle(caption);
    dialog.setLabelText(fitScreenWidth(dialog, label));
    // The caption is read whole, also where the label is shorter.
    dialog.setMinimumWidth(captionWidth(dialog, caption));
    KeepFrameFixed(dialog);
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
  // Installed after the hold: it hears the key before the hold holds it back.
  EscapeAtTheOwner escape;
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
