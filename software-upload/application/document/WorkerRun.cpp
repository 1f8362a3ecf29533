/*
 * Runs the operation on its own thread while the application's thread turns a local event loop,
 * and reads the result only after the join.
 */
#include "software-upload/application/document/WorkerRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <thread>

namespace fenlo {

int runOnWorker(const std::function<int()>& operation) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QThread::currentThread() != application->thread()) return operation();
  QEventLoop loop;
  // Set before the quit is queued: an operation that ends early skips the loop, and a loop left
  // for another reason is entered again.
  std::atomic<bool> done{false};
  int result = 0;
  std::thread worker([&] {
    result = operation();
    done.store(true);
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  while (!done.load()) loop.exec();
  worker.join();
  return result;
}

}  // namespace fenlo
