#pragma once
// What the RINEX benchmarks share: the stretched file of tools/rinex-stretch (made once per
// run of a bench, in a folder of its own) and one measured run of the work in a child
// process, so that its peak resident memory is its own.

#include "platform/process/Launch.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace benchrinex {

// delf0010.21o stretched to `hours` at 1 Hz, with CR LF line ends or, as its source, LF;
// "" when it cannot be made.
inline std::string stretchedFile(int hours, bool crlf) {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/rinex-bench-XXXXXX";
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

// Runs work (0 for success) in a child process for each iteration and sets the iteration
// time and the counters MB_per_second, MB_per_CPU_second, peak_RSS_MiB and file_MB of a
// file of fileBytes. False (the state skipped with failure) when a run failed.
inline bool runInChild(benchmark::State& state, double fileBytes, const std::function<int()>& work,
                       const char* failure) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) ::_exit(work());
    int status = 0;
    rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(failure);
      return false;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["MB_per_second"] = fileBytes / 1e6 / seconds;
    state.counters["peak_RSS_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = fileBytes / 1e6;
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    state.counters["MB_per_CPU_second"] = fileBytes / 1e6 / cpu;
  }
  return true;
}

}  // namespace benchrinex
