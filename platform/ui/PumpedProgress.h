#pragma once
// Work or a bounded wait that stays on the window's thread (drawing pages, waiting for a
// lock another program holds) asks step() between its pieces, or passes cancelCheck() to
// the wait: the window's events are served (timers keep firing, windows repaint), the
// user's input to every other window is held back (UserInputHold.h), and once the work has
// lasted kShowAfterMs on the suite's clock a small progress window shows with the label,
// the count (a busy bar while the total is 0) and a Cancel button. Once the user pressed
// Cancel, step() answers false and the cancel check true.
//
// Work off the window's thread whose caller serves the events itself calls update() only.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace platform::ui {

class PumpedProgress {
 public:
  // Work shorter than this shows no window.
  static constexpr std::uint64_t kShowAfterMs = 400;

  // parent: the window the work belongs to, where Escape ends it before its window shows (may
  // be null: Escape at any of the program's windows ends it); caption: the window's title;
  // cancel: the Cancel button's text, in the program's language.
  PumpedProgress(QWidget* parent, const QString& caption, const QString& label, const QString& cancel);
  ~PumpedProgress();
  PumpedProgress(const PumpedProgress&) = delete;
  PumpedProgress& operator=(const PumpedProgress&) = delete;

  // Shows done of total and serves the window's events at least every few milliseconds;
  // false once the user cancelled.
  bool step(std::size_t done, std::size_t total);
  // Shows done of total without serving events; false once the user cancelled.
  bool update(std::size_t done, std::size_t total);
  // For a bounded wait of this thread (a lock's or a peer's): each call serves the window's
  // events; true once the user cancelled. Valid while this object lives.
  std::function<bool()> cancelCheck();
  bool cancelled() const;
  QProgressDialog& window();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::ui
