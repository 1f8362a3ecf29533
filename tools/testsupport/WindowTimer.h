#pragma once
// The window's timer as a test watches it: a timer on the window's thread, the longest
// wall-clock gap between two of its ticks, and the longest time the thread itself worked
// between two ticks (its own processor time). The worked time does not grow while a busy
// machine keeps the thread waiting for a processor, so a tight bound on it holds the code to
// "the window's thread keeps answering" on any machine; a looser bound on the gap still
// catches a thread that blocks without working.

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <ctime>

namespace testsupport {

class WindowTimer {
 public:
  // Made and started on the window's thread.
  explicit WindowTimer(int intervalMs) {
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
  }
  void start() {
    ticks_ = 0;
    longestGapMs_ = longestWorkedMs_ = 0;
    sinceTick_.start();
    workedAtTick_ = threadWorkedMs();
    timer_.start();
  }
  void stop() { timer_.stop(); }
  int ticks() const { return ticks_; }
  qint64 longestGapMs() const { return longestGapMs_; }
  qint64 longestWorkedMs() const { return longestWorkedMs_; }

 private:
  static qint64 threadWorkedMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
  }
  void tick() {
    ++ticks_;
    longestGapMs_ = std::max(longestGapMs_, sinceTick_.restart());
    const qint64 worked = threadWorkedMs();
    longestWorkedMs_ = std::max(longestWorkedMs_, worked - workedAtTick_);
    workedAtTick_ = worked;
  }

  QTimer timer_;
  QElapsedTimer sinceTick_;
  int ticks_ = 0;
  qint64 longestGapMs_ = 0;
  qint64 longestWorkedMs_ = 0;
  qint64 workedAtTick_ = 0;
};

}  // namespace testsupport
