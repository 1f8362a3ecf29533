// Compressing a day (and an hour) of 1 Hz observations into Compact RINEX: the stretched
// file of tools/rinex-stretch, with CR LF and with LF line ends. Each run is a child
// process, so its peak resident memory is its own.

#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "platform/process/Launch.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The stretched file of `hours`, made once per run of the bench in a folder of its own.
std::string stretchedFile(int hours, bool crlf) {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/crinex-bench-XXXXXX";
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

void compressStretchedFile(benchmark::State& state) {
  const int hours = static_cast<int>(state.range(0));
  const std::string path = stretchedFile(hours, state.range(1) != 0);
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    state.SkipWithError("the stretched file could not be made");
    return;
  }
  const std::string folder = path.substr(0, path.rfind('/')) + "/out";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      CRinex2CRinex converter;
      converter.AddSourceFile(path);
      ::_exit(converter.Convert(folder, nullptr, "") == S_OK ? 0 : 1);
    }
    int status = 0;
    rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("compressing the stretched file failed");
      return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    struct stat compact {};
    ::stat((folder + path.substr(path.rfind('/'), path.size() - path.rfind('/') - 1) + "d").c_str(), &compact);
    state.counters["MB_per_second"] = static_cast<double>(info.st_size) / 1e6 / seconds;
    state.counters["peak_RSS_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(info.st_size) / 1e6;
    state.counters["compact_MB"] = static_cast<double>(compact.st_size) / 1e6;
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    state.counters["MB_per_CPU_second"] = static_cast<double>(info.st_size) / 1e6 / cpu;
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
