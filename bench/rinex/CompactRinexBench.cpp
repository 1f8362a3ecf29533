// Compressing a day (and an hour) of 1 Hz observations into Compact RINEX: the stretched
// file of tools/rinex-stretch, with CR LF and with LF line ends. Each run is a child
// process, so its peak resident memory is its own.

#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "bench/rinex/StretchedRun.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <string>

namespace {

void compressStretchedFile(benchmark::State& state) {
  const int hours = static_cast<int>(state.range(0));
  const std::string path = benchrinex::stretchedFile(hours, state.range(1) != 0);
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    state.SkipWithError("the stretched file could not be made");
    return;
  }
  const std::string folder = path.substr(0, path.rfind('/')) + "/out";
  const std::string name = path.substr(path.rfind('/'));
  const bool ran = benchrinex::runInChild(
      state, static_cast<double>(info.st_size),
      [&] {
        CRinex2CRinex converter;
        converter.AddSourceFile(path);
        return converter.Convert(folder, nullptr, "") == S_OK ? 0 : 1;
      },
      "compressing the stretched file failed");
  struct stat compact {};
  if (ran && ::stat((folder + name.substr(0, name.size() - 1) + "d").c_str(), &compact) == 0) {
    state.counters["compact_MB"] = static_cast<double>(compact.st_size) / 1e6;
  }
}

BENCHMARK(compressStretchedFile)
    ->ArgNames({"hours", "crlf"})
    ->ArgsProduct({{1, 24}, {1, 0}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
