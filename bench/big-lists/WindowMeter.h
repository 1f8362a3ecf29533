#pragma once
// What one operation of a program costs its window: the wall time, the longest time the
// window's thread served no events (a 10 ms timer on that thread logs each gap between its
// ticks), and the peak resident memory of the process while it ran (read every 2 ms), beside
// the resident memory before it. The operation runs on the window's thread from its event
// loop, as a menu command or a key does.

#include <functional>

namespace biglists {

struct WindowCost {
  double wallMs = 0;
  double longestGapMs = 0;
  double peakMb = 0;
  double beforeMb = 0;
};

WindowCost measureOnWindowThread(const std::function<void()>& operation);

// The resident memory of the process now, in MB.
double residentMb();

// Serves the window's events for ms: called at the end of an operation, the work it left to
// the event loop (a layout, a paint, rows put in a batch a turn) is in its cost too.
void serveEvents(int ms);

}  // namespace biglists

namespace benchmark {
class State;
}

namespace biglists {

// Reports cost as the iteration's time, with the longest gap and the peak memory as
// counters (gap_ms, peak_MB, before_MB).
void report(benchmark::State& state, const WindowCost& cost);

}  // namespace biglists
