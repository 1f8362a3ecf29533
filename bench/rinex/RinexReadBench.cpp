// Reading a day (and half a day) of 1 Hz observations in summary form: Read keeps each
// marker's first and last epoch, Scan pass 1 reads every epoch again from the file and hands
// it to a listener. Each run is a child process, so its peak resident memory is its own.

#include "Components/Brevin/rinex/RinexRaw.h"
#include "bench/rinex/StretchedRun.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <string>

namespace {

struct EpochCounter : RinexRaw::IRinexRawNotifications {
  unsigned long epochs = 0;
  int OnEpoch(RinexRaw::_CURRENCYTABLE*, unsigned short, unsigned long&) override {
    ++epochs;
    return 0;
  }
};

// Child: 0 when the whole file was read and scanned with every epoch handed over.
int readAndScan(const std::string& path, unsigned long expectedEpochs) {
  RinexRaw::CRinexRaw reader;
  EpochCounter counter;
  reader.Notifications(&counter);
  if (reader.Open(path) != 0 || reader.Read(1) != 0 || reader.Scan(1, 0) != 0) return 1;
  return counter.epochs == expectedEpochs ? 0 : 2;
}

void readStretchedFile(benchmark::State& state) {
  const int hours = static_cast<int>(state.range(0));
  const std::string path = benchrinex::stretchedFile(hours, state.range(1) != 0);
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    state.SkipWithError("the stretched file could not be made");
    return;
  }
  benchrinex::runInChild(
      state, static_cast<double>(info.st_size),
      [&] { return readAndScan(path, static_cast<unsigned long>(hours) * 3600); }, "reading the stretched file failed");
}

BENCHMARK(readStretchedFile)
    ->ArgNames({"hours", "crlf"})
    ->ArgsProduct({{12, 24}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
