// Raw-to-RINEX conversion of a quarter and a whole day of 1 Hz epochs of one station, for
// each raw generation: raw bytes per second and the process's peak resident size.
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/Qrd2Rinex.h"
#include "Components/Brevin/raw/Qrd42Rinex.h"
#include "tools/qrdgen/Generator.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
    options.startMs = 432000000;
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

double peakResidentMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void convert(benchmark::State& state) {
  const bool newer = state.range(0) != 0;
  const int epochs = static_cast<int>(state.range(1));
  const std::string source = rawFile(newer, epochs);
  const auto bytes = static_cast<std::int64_t>(fs::file_size(source));
  const fs::path target = workFolder() / "rinex";
  for (auto _ : state) {
    std::unique_ptr<CQrd2RinexBase> converter;
    if (newer)
      converter = std::make_unique<CQrd42Rinex>();
    else
      converter = std::make_unique<CQrd2Rinex>();
    converter->put_TargetFileTypes(TargetFileObservation | TargetFileNavigation);
    converter->AddSourceFile(source);
    CConvertedFiles produced;
    if (converter->Convert(target.string(), &produced, (workFolder() / "work").string()) != S_OK)
      state.SkipWithError("conversion failed");
    // Removing the files for the next round is no part of the conversion.
    state.PauseTiming();
    fs::remove_all(target);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["raw_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_RSS_MiB"] = peakResidentMiB();
}

BENCHMARK(convert)
    ->ArgNames({"newer", "epochs"})
    ->Args({0, kQuarterDay})
    ->Args({0, kDay})
    ->Args({1, kQuarterDay})
    ->Args({1, kDay})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(workFolder());
  return 0;
}
