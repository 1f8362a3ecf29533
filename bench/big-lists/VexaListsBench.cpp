// The instrument card's folder listing of the remote-command driver on folders of 10,000 and
// 100,000 entries (a fifth of them folders, in the order the instrument lists them): the
// listed entries put in the tree's order (folders first, each kind by name). Reports the
// time, the window thread's longest gap and the peak memory (WindowMeter.h).
// Run: build/release/bench/big-lists/vexa_lists_bench

#include "bench/big-lists/WindowMeter.h"
#include "data-exchange/drivers/OstraE.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

std::vector<FIL_DSTAT> listed(long count) {
  std::mt19937 random(11);
  std::vector<FIL_DSTAT> entries;
  for (long i = 0; i < count; ++i) {
    FIL_DSTAT e;
    std::snprintf(e.name, sizeof e.name, "%-8s", ("F" + std::to_string(random() % 9000000)).c_str());
    std::snprintf(e.ext, sizeof e.ext, "%-4s", i % 5 == 0 ? "" : "MES");
    e.attribute = i % 5 == 0 ? FIL_ATTR_DIRECTORY : 0;
    entries.push_back(e);
  }
  return entries;
}

void CardListing(benchmark::State& state) {
  const std::vector<FIL_DSTAT> entries = listed(state.range(0));
  for (auto _ : state) {
    std::vector<FIL_DSTAT> sorted;
    biglists::report(state, biglists::measureOnWindowThread([&] {
      sorted = entries;
      drivers::SortEntries(sorted);
    }));
    if (sorted.size() != entries.size()) state.SkipWithError("entries lost");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(CardListing)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
