/*
 * Runs one operation on the calling thread from inside a nested event loop and measures it from
 * two sides. A second thread samples the resident memory, and a timer on the calling thread notes
 * each turn the event loop gets. The zero timer that starts the operation also ends the loop, and
 * the sampler is joined before the peak is read.
 */
#include "bench/big-lists/WindowMeter.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace biglists {

double residentMb() {
  long pages = 0, resident = 0;
  // The second number in statm counts resident pages: 25600 pages of 4096 bytes give 100 MB. A
  // file that can't be opened or parsed gives 0.
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void serveEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

WindowCost measureOnWindowThread(const std::function<void()>& operation) {
  WindowCost cost;
  cost.beforeMb = residentMb();
  std::atomic<bool> sampling{true};
  std::atomic<double> peak{cost.beforeMb};
  std::thread sampler([&] {
    while (sampling) {
      const double now = residentMb();
      if (now > peak) peak = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  QElapsedTimer clock;
  clock.start();
  qint64 lastTick = 0, started = 0, ended = 0;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (started != 0) longest = std::max(longest, now - lastTick);
    lastTick = now;
  });
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    started = lastTick = clock.nsecsElapsed();
    ticker.start();
    operation();
    ended = clock.nsecsElapsed();
    // Closes the last gap, which no tick ends. An operation that blocks for 300 ms without serving
    // events gets no tick, so its gap is the whole 300 ms.
    longest = std::max(longest, ended - lastTick);
    loop.quit();
  });
  loop.exec();
  ticker.stop();
  sampling = false;
  sampler.join();
  cost.wallMs = static_cast<double>(ended - started) / 1e6;
  cost.longestGapMs = static_cast<double>(longest) / 1e6;
  cost.peakMb = std::max(peak.load(), residentMb());
  return cost;
}

}  // namespace biglists

#include <benchmark/benchmark.h>

namespace biglists {

void report(benchmark::State& state, const WindowCost& cost) {
  state.SetIterationTime(cost.wallMs / 1000.0);
  state.counters["gap_ms"] = cost.longestGapMs;
  state.counters["peak_MB"] = cost.peakMb;
  state.counters["before_MB"] = cost.beforeMb;
}

}  // namespace biglists
