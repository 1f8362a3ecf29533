// The outputs of the GNSS converters into an empty folder and into a folder of 100,000 files:
// a quality control of 50 periods and a raw-to-RINEX conversion, each in a child process of
// its own (wall time, the child's processor time and peak resident size).
#include "Components/Brevin/qc/Qrd42QC.h"
#include "Components/Brevin/raw/ConvertedFiles.h"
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
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kPeriods = 50;

fs::path workFolder() {
  static const fs::path folder = [] {
    char pattern[] = "/tmp/gnss-outputs-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    return fs::path(made);
  }();
  return folder;
}

// Runs work in a child process: its exit code 0 when it succeeded; the child's usage.
bool inChild(const std::function<bool()>& work, rusage& usage) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work() ? 0 : 1);
  int status = 0;
  return child > 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A raw file of the newer generation: 50 tracks of 20 epochs at 1 s, alternately at two
// points (each track a period of its own), generated once.
std::string rawFile() {
  const fs::path path = workFolder() / "0.m00";
  if (fs::exists(path)) return path.string();
  rusage usage{};
  const bool made = inChild(
      [&] {
        qrdgen::Options options;
        options.generation = qrdgen::Generation::Newer;
        options.navigationFile = std::string(TERRAK_TESTDATA_DIR) + "/gnss/nav/cbw10010.21n";
        options.startWeek = 2138;
        options.startMs = 432000000u + 3 * 3600000u;
        for (int i = 0; i < kPeriods; ++i) {
          qrdgen::TrackPlan track;
          track.epochs = 20;
          track.pointId = i % 2 == 0 ? "P1" : "P2";
          options.tracks.push_back(track);
        }
        const qrdgen::Output out = qrdgen::generate(options);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size()));
        return out.error.empty() && file.good();
      },
      usage);
  if (!made) {
    std::fprintf(stderr, "cannot generate %s\n", path.c_str());
    std::abort();
  }
  return path.string();
}

// The target folder, holding otherFiles other files; made once per count.
fs::path targetFolder(int otherFiles) {
  const fs::path folder = workFolder() / ("target-" + std::to_string(otherFiles));
  if (fs::exists(folder)) return folder;
  fs::create_directories(folder);
  for (int i = 0; i < otherFiles; ++i) std::ofstream(folder / ("other" + std::to_string(i) + ".txt"));
  return folder;
}

// Removes what a conversion made, keeping the other files.
void removeOutputs(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("other", 0) != 0) fs::remove_all(entry.path());
}

bool qualityControl(const std::string& source, const fs::path& target) {
  CQrd42QC converter;
  converter.put_ElevationCutoff(10.0);
  converter.AddSourceFile(source);
  CConvertedFiles produced;
  std::int32_t count = 0;
  return converter.Convert(target.string(), &produced, "") == S_OK && produced.get_Count(&count) == S_OK &&
         count > 0;
}

bool rinex(const std::string& source, const fs::path& target) {
  CQrd42Rinex converter;
  converter.put_TargetFileTypes(TargetFileObservation | TargetFileNavigation);
  converter.AddSourceFile(source);
  CConvertedFiles produced;
  return converter.Convert(target.string(), &produced, (workFolder() / "work").string()) == S_OK;
}

void run(benchmark::State& state, bool (*convert)(const std::string&, const fs::path&)) {
  const std::string source = rawFile();
  const fs::path target = targetFolder(static_cast<int>(state.range(0)));
  double peak = 0, cpuSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rusage usage{};
    if (!inChild([&] { return convert(source, target); }, usage)) {
      state.SkipWithError("conversion failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    peak = std::max(peak, static_cast<double>(usage.ru_maxrss) / 1024.0);
    cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    removeOutputs(target);
  }
  state.counters["peak_RSS_MiB"] = peak;
  // The child's processor time (user and system) per conversion: the figure that waits on
  // no other program's disk traffic.
  state.counters["child_CPU_ms"] = cpuSeconds * 1000.0 / static_cast<double>(state.iterations());
}

void QualityControl(benchmark::State& state) { run(state, qualityControl); }
void Rinex(benchmark::State& state) { run(state, rinex); }

BENCHMARK(QualityControl)->ArgName("files")->Arg(0)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Rinex)->ArgName("files")->Arg(0)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(workFolder());
  return 0;
}
