// The main of the big-list benchmarks: an offscreen application (unless a display is
// asked for) with a registry and Windows folder of its own, removed at the end.
#include "tools/testsupport/TestSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testsupport::ScopedRegistry registry;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
