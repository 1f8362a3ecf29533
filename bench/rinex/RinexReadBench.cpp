// Reading a day (and half a day) of 1 Hz observations in summary form: Read keeps each
// marker's first and last epoch, Scan pass 1 reads every epoch again from the file and hands
// it to a listener. Each run is a child process, so its peak resident memory is its own.

#include "Components/Brevin/rinex/RinexRaw.h"
#include "platform/process/Launch.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct EpochCounter : RinexRaw::IRinexRawNotifications {
  unsigned long epochs = 0;
  int OnEpoch(RinexRaw::_CURRENCYTABLE*, unsigned short, unsigned long&) override {
    ++epochs;
    return 0;
  }
};

// The stretched file of `hours`, made once per run of the bench in a folder of its own, with
// CR LF line ends or, as its source, LF (read through its CR LF copy).
std::string stretchedFile(int hours, bool crlf) {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/rinex-read-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return {};
    folder = pattern;
  }
  const std::string target = folder + (crlf ? "/crlf" : "/lf") + std::to_string(hours) + "0010.21o";
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return target;
  std::vector<std::string> args = {std::string(TERRAK_SOURCE_DIR) + "/tools/rinex-stretch/rinex_stretch.py",
                                   std::string(TERRAK_SOURCE_DIR) + "/testdata/gnss/obs/delf0010.21o", target,
                                   "--hours", std::to_string(hours)};
  if (crlf) args.push_back("--crlf");
  const auto made = platform::process::run(platform::process::findOnPath("python3"), args);
  return made && made.exitCode == 0 ? target : std::string();
}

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
  const std::string path = stretchedFile(hours, state.range(1) != 0);
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    state.SkipWithError("the stretched file could not be made");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) ::_exit(readAndScan(path, static_cast<unsigned long>(hours) * 3600));
    int status = 0;
    rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("reading the stretched file failed");
      return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["MB_per_second"] = static_cast<double>(info.st_size) / 1e6 / seconds;
    state.counters["peak_RSS_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(info.st_size) / 1e6;
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    state.counters["MB_per_CPU_second"] = static_cast<double>(info.st_size) / 1e6 / cpu;
  }
}

BENCHMARK(readStretchedFile)
    ->ArgNames({"hours", "crlf"})
    ->ArgsProduct({{12, 24}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
