/*
 * Times writing and reading a file of 100000 generated points in two file variants. Both
 * benchmarks take their points from one deterministic generator and use a temporary folder of
 * their own. The read benchmark writes its file once beforehand, so the timed loop covers loading
 * alone.
 */
#include "coordinate-editor/points/TeskReader.h"
#include "coordinate-editor/points/TeskWriter.h"
#include "platform/fs/TempFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kPoints = 100000;

mirel::PointFileContents makePoints() {
  mirel::PointFileContents file;
  file.m_points.reserve(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    mirel::PointRecord point{};
    mirel::setFieldText(point.pointNumber, "P" + std::to_string(i + 1));
    mirel::setFieldText(point.code, i % 2 ? "TREE" : "FENCE");
    point.state = mirel::kStatePositionHeight;
    // The last point, i = 99999, gets y = 13299.877, x = -27099.679 and h = 100.999: x turns
    // negative from i = 15577, while h starts again at 100 after every 1000 points.
    point.y = 1000.0 + i * 0.123;
    point.x = 5000.0 - i * 0.321;
    point.h = 100.0 + (i % 1000) * 0.001;
    file.m_points.push_back(point);
  }
  return file;
}

void writeTesk(benchmark::State& state) {
  // Built ahead of the loop, so that generating the points does not count as writing time.
  const mirel::PointFileContents file = makePoints();
  const int variant = static_cast<int>(state.range(0));
  platform::fs::TempFolder folder("tesk-bench");
  const std::string path = folder.path() + "/points.tesk";
  for (auto _ : state) {
    if (!mirel::TeskWriter(file).WriteTeskFile(path, variant)) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void readTesk(benchmark::State& state) {
  const int variant = static_cast<int>(state.range(0));
  platform::fs::TempFolder folder("tesk-bench");
  const std::string path = folder.path() + "/points.tesk";
  if (!mirel::TeskWriter(makePoints()).WriteTeskFile(path, variant)) {
    state.SkipWithError("write failed");
    return;
  }
  for (auto _ : state) {
    // A new container for each pass keeps the size check below to the points of this pass.
    mirel::PointFileContents file;
    mirel::TeskReader reader(file);
    if (!reader.ReadTeskFile(path) || file.m_points.size() != kPoints) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(writeTesk)->Arg(mirel::kTeskVariant8)->Arg(mirel::kTeskVariant16)->Unit(benchmark::kMillisecond);
BENCHMARK(readTesk)->Arg(mirel::kTeskVariant8)->Arg(mirel::kTeskVariant16)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
