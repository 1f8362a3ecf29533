/*
 * Measures how long the RINEX writer takes for a day of 1 Hz observations, against plain fwrite
 * calls for the header and epochs of such a file. writeDay feeds the writer from a prepared minute
 * of epochs and returns the size of the file. The plain benchmark calls it once outside its timed
 * loop, has piecesOf cut the file up and then times only the output of the pieces. RatioReporter
 * gathers the time per iteration of both benchmarks and prints the quotient after the last run.
 */
#include "Components/Brevin/rinex/RinexWrite.h"

#include "platform/fs/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kEpochs = 86400;
constexpr int kSatellites = 12;
constexpr int kEpochsFilled = 60;
constexpr std::uint32_t kWeek = 2138;
constexpr ObservationType kTypes[7] = {ObsC1, ObsL1, ObsD1, ObsS1, ObsP2, ObsL2, ObsS2};

CGPSSite makeSite() {
  CGPSSite site;
  site.put_ReceiverType("RECEIVER A");
  site.put_AntennaDelta(0.0, 0.0, 1.535);
  site.put_WaveLengthFactor(1, 1);
  for (ObservationType type : kTypes) site.AddObservType(type);
  return site;
}

void fillEpoch(CObservation& epoch, int second) {
  epoch.Clear();
  epoch.put_Time(kWeek, static_cast<std::uint32_t>(second) * 1000u);
  for (int s = 0; s < kSatellites; ++s) {
    // Stays within 1 to 32, and steps of 5 give twelve different numbers per epoch. Every 20
    // seconds each number moves up by one: satellite 0 is PRN 1 at second 0, 2 at second 20 and 3
    // at second 40.
    const int prn = 1 + (s * 5 + second / 20) % 32;
    CObsChannel* channel = nullptr;
    epoch.GetChannelByPrn(prn, &channel);
    channel->put_PrnNumber(prn);
    const double range = 20000000.0 + prn * 104729.377 + second * 0.731;
    // The values stand in the order of kTypes, since the loop below pairs the two arrays by index.
    const double values[7] = {range, range * 5.254, -2345.678 + s, 44.0 + s * 0.25, range + 2.345, range * 4.094,
                              38.5};
    for (int t = 0; t < 7; ++t) channel->put_Values(kTypes[t], &values[t], 0, 7);
  }
}

// Writes the day through the writer and gives the size of the target file.
std::uintmax_t writeDay(const std::string& folder) {
  CRinexWrite writer;
  writer.Start(folder + "/", folder + "/", "bnch0010.21", 1, nullptr, nullptr);
  CGPSSite site = makeSite();
  CRinexHeader header;
  header.put_MarkerName("BNCH");
  // The model is filled once per minute of data, so the time measured is the writer's.
  static const std::vector<CObservation> minute = [] {
    std::vector<CObservation> epochs(kEpochsFilled);
    for (int second = 0; second < kEpochsFilled; ++second) fillEpoch(epochs[second], second);
    return epochs;
  }();
  // A working copy, because the loop changes the times; the static minute stays as filled for
  // later calls.
  std::vector<CObservation> epochs = minute;
  for (int second = 0; second < kEpochs; ++second) {
    // Second 61 reuses epochs[1] with its time set to 61000 ms, so only the time differs from
    // second 1.
    CObservation& epoch = epochs[second % kEpochsFilled];
    epoch.put_Time(kWeek, static_cast<std::uint32_t>(second) * 1000u);
    writer.WriteObservation(&epoch, &site);
  }
  // The header is handed over after the last epoch but before End, and the file size is read only
  // after End.
  writer.WriteObservationHeader(&header, &site, nullptr);
  CConvertedFiles produced;
  writer.End(&produced, 1);
  return std::filesystem::file_size(folder + "/bnch0010.21o");
}

// The written day cut into the pieces the writer wrote: the header and one piece per epoch.
std::vector<std::string> piecesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string all = bytes.str();
  std::vector<std::string> pieces;
  const std::string headerEnd = "END OF HEADER       \r\n";
  std::size_t start = all.find(headerEnd) + headerEnd.size();
  pieces.push_back(all.substr(0, start));
  // Relies on all epochs having the same length in bytes. The model gives each one twelve
  // satellites with the same seven types; if that varied, the cuts would drift away from the epoch
  // borders.
  const std::size_t epochBytes = (all.size() - start) / kEpochs;
  for (int e = 0; e < kEpochs; ++e, start += epochBytes) pieces.push_back(all.substr(start, epochBytes));
  return pieces;
}

void rinexWriterDay(benchmark::State& state) {
  platform::fs::TempFolder folder("rinex-bench");
  std::uintmax_t bytes = 0;
  for (auto _ : state) bytes = writeDay(folder.path());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void plainBufferedWriteDay(benchmark::State& state) {
  platform::fs::TempFolder folder("rinex-bench");
  const std::uintmax_t bytes = writeDay(folder.path());
  const std::vector<std::string> pieces = piecesOf(folder.path() + "/bnch0010.21o");
  const std::string path = folder.path() + "/plain.21o";
  for (auto _ : state) {
    // Opening and closing are part of the timed work, so the flush of the last buffered bytes in
    // fclose counts too.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
      state.SkipWithError("cannot open the output file");
      return;
    }
    for (const std::string& piece : pieces) std::fwrite(piece.data(), 1, piece.size(), file);
    std::fclose(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK(rinexWriterDay)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(plainBufferedWriteDay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the runs as usual and, at the end, how much longer the writer takes than plain writes.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps seconds per iteration under the function name, which must match the names looked up in
  // Finalize. Aggregate runs such as means are passed over, and a repeated run replaces the
  // earlier value.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds_[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
  }
  // The ratio needs both benchmarks, so a filter that selects just one leaves the line out.
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto writer = seconds_.find("rinexWriterDay");
    const auto plain = seconds_.find("plainBufferedWriteDay");
    if (writer != seconds_.end() && plain != seconds_.end() && plain->second > 0)
      std::cout << "ratio writer / plain buffered writes: " << writer->second / plain->second << "\n";
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
