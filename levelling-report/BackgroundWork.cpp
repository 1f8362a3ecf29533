#include "levelling-report/BackgroundWork.h"

#include "levelling-report/QuentaTexts.h"
#include "platform/ui/PumpedProgress.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <thread>

namespace quenta {

bool runInBackground(QWidget* parent, const QString& label, const std::function<void(WorkProgress&)>& work) {
  WorkProgress progress;
  platform::ui::PumpedProgress shown(parent, quentaText(kCaption), label, quentaText(kCancelWork));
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
