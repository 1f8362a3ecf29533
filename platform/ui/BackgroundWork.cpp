/*
 * Runs the work on a second thread while a nested event loop polls its progress every 10 ms and
 * turns a cancel in the dialog into a stop request.
 */
#include "platform/ui/BackgroundWork.h"

#include "platform/ui/PumpedProgress.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <thread>

namespace platform::ui {

bool runInBackground(QWidget* parent, const QString& caption, const QString& label, const QString& cancel,
                     const std::function<void(WorkProgress&)>& work) {
  WorkProgress progress;
  PumpedProgress shown(parent, caption, label, cancel);
  std::atomic<bool> finished{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work(progress);
    } catch (...) {
      failure = std::current_exception();
    }
    // Set last, after any exception is stored: the loop ends on this flag, and join() then makes
    // failure readable without a lock.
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

}  // namespace platform::ui
