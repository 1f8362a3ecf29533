// Raw-to-RINEX conversion of a quarter and a whole day of 1 Hz epochs of one station, for
// each raw generation, and of three days of the newer one: raw bytes per second (wall and
// processor time) and the peak resident size of the conversion, each run in a child process
// of its own so that its peak is its own.
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/Qrd2Rinex.h"
#include "Components/Brevin/raw/Qrd42Rinex.h"
#include "tools/qrdgen/Generator.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kQuarterDay = 21600;
constexpr int kDay = 86400;
constexpr int kThreeDays = 3 * kDay;

fs::path workFolder() {
  static const fs::path folder = [] {
    char pattern[] = "/tmp/raw-convert-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    return fs::path(made);
  }();
  return folder;
}

// The raw file of the generation and length, generated once in a child process so that the
// generator's memory never counts towards this process's peak.
std::string rawFile(bool newer, int epochs) {
  const fs::path path = workFolder() / (std::to_string(epochs) + (newer ? ".m00" : ".o00"));
  if (fs::exists(path)) return path.string();
  const pid_t child = ::fork();
  if (child == 0) {
    qrdgen::Options options;
    options.generation = newer ? qrdgen::Generation::Newer : qrdgen::Generation::Older;
    options.navigationFile = std::string(TERRAK_TESTDATA_DIR) + "/gnss/nav/cbw10010.21n";
    options.startWeek = 2138;
    // 1 January 2021, or early enough for the epochs to end within that GPS week.
    options.startMs = std::min<std::uint32_t>(432000000u, 604800000u - static_cast<std::uint32_t>(epochs) * 1000u - 3600000u);
    qrdgen::TrackPlan track;
    track.epochs = epochs;
    options.tracks = {track};
    const qrdgen::Output out = qrdgen::generate(options);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size()));
    ::_exit(out.error.empty() && file.good() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "cannot generate %s\n", path.c_str());
    std::abort();
  }
  return path.string();
}

// Child: 0 when the conversion succeeded.
int convertOnce(bool newer, const std::string& source, const fs::path& target) {
  std::unique_ptr<CQrd2RinexBase> converter;
  if (newer)
    converter = std::make_unique<CQrd42Rinex>();
  else
    converter = std::make_unique<CQrd2Rinex>();
  converter->put_TargetFileTypes(TargetFileObservation | TargetFileNavigation);
  converter->AddSourceFile(source);
  CConvertedFiles produced;
  return converter->Convert(target.string(), &produced, (workFolder() / "work").string()) == S_OK ? 0 : 1;
}

void convert(benchmark::State& state) {
  const bool newer = state.range(0) != 0;
  const int epochs = static_cast<int>(state.range(1));
  const std::string source = rawFile(newer, epochs);
  const auto bytes = static_cast<double>(fs::file_size(source));
  const fs::path target = workFolder() / "rinex";
  double seconds = 0, cpuSeconds = 0, systemSeconds = 0, peak = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) ::_exit(convertOnce(newer, source, target));
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("conversion failed");
      return;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    seconds += wall;
    cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    systemSeconds += static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
    peak = std::max(peak, static_cast<double>(usage.ru_maxrss) / 1024.0);
    // Removing the files for the next round is no part of the conversion.
    fs::remove_all(target);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(runs * bytes));
  state.counters["raw_MB"] = bytes / 1e6;
  state.counters["MB_per_second"] = runs * bytes / 1e6 / seconds;
  state.counters["MB_per_CPU_second"] = runs * bytes / 1e6 / cpuSeconds;
  state.counters["system_share"] = systemSeconds / cpuSeconds;
  state.counters["peak_RSS_MiB"] = peak;
}

BENCHMARK(convert)
    ->ArgNames({"newer", "epochs"})
    ->Args({0, kQuarterDay})
    ->Args({0, kDay})
    ->Args({1, kQuarterDay})
    ->Args({1, kDay})
    ->Args({1, kThreeDays})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(workFolder());
  return 0;
}
