#pragma once
// Long work of a command (reading a large file, computing a long list) on a worker thread with
// a progress dialog whose Cancel asks the work to stop, while the window's thread keeps
// serving its events (timers, painting). The user's input to every other window waits until
// the work has ended, so no command starts half-way through another. Work that must stay on
// the window's thread (drawing pages) uses PumpedProgress.h.

#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <utility>

class QWidget;

namespace platform::ui {

// What the work tells the dialog, and what the dialog tells the work; any thread.
class WorkProgress {
 public:
  // Called on the work's thread each time the work reports a step done (set before the
  // work starts): tests hold the work at a known step.
  void watch(std::function<void(const WorkProgress&)> watcher) { watcher_ = std::move(watcher); }
  void setTotal(std::size_t total) { total_ = total; }
  void setDone(std::size_t done) {
    done_ = done;
    if (watcher_) watcher_(*this);
  }
  std::size_t total() const { return total_; }
  std::size_t done() const { return done_; }
  void requestStop() { stop_ = true; }
  bool stopRequested() const { return stop_; }

 private:
  std::atomic<std::size_t> total_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<bool> stop_{false};
  std::function<void(const WorkProgress&)> watcher_;
};

// Runs work on a worker thread while the window's thread serves its events and shows the
// progress dialog (caption, label, the Cancel button's text; child of parent) once the work
// has lasted a moment. Returns when work has returned: true, or false when the user
// cancelled (work saw stopRequested()). work must not touch windows; an exception it throws
// is thrown again here.
bool runInBackground(QWidget* parent, const QString& caption, const QString& label, const QString& cancel,
                     const std::function<void(WorkProgress&)>& work);

}  // namespace platform::ui
