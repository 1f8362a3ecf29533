// The protocol driver receives a file of about 60 seconds' line time from the simulated
// instrument; the rate is compared with the line's own byte rate (baud / 10).

#include "data-exchange/drivers/OstraE.h"

#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using simulator::testing::SimulatedInstrument;

// Waits for the worker's end message and finishes the transfer on the calling thread. 30000 rounds
// of 10 ms make it give up after 300 seconds at the earliest, about five times the line time of
// the file.
bool waitForEnd(drivers::MessageQueue& queue, drivers::COstra& driver) {
  for (int i = 0; i < 30000; ++i) {
    for (const drivers::DriverMessage& m : queue.drain())
      if (m.id == drivers::WM_TRANSFER_ACTIVATE) {
        driver.HandleWorkerEnd();
        return true;
      }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void downloadSixtySeconds(benchmark::State& state) {
  const unsigned baud = static_cast<unsigned>(state.range(0));
  // 57600 bytes at 9600 baud, 230400 at 38400.
  const std::size_t size = static_cast<std::size_t>(baud) / 10 * 60;
  testsupport::ScopedRegistry registry;
  testsupport::TempDir card, pc;
  platform::fs::ScopedDrive drive{'D', pc.path()};
  platform::prompt::ScriptedPrompt prompt;
  std::string content(size, '\0');
  // The first term runs through all 256 byte values, and the second shifts the pattern by one
  // every 512 bytes: byte 0 is 0, byte 512 is 1. Neighbouring 512-byte stretches thus differ, and
  // the comparison below notices if one is lost, repeated or swapped.
  for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 131 + (i >> 9));
  card.write("BIG.DAT", content);
  SimulatedInstrument instrument(nlohmann::json{{"fileService", {{"card", card.path()}}}}, "COM7", baud);
  if (!instrument.started()) return state.SkipWithError("the simulator did not start");

  drivers::MessageQueue queue;
  drivers::MemoryTree tree;
  drivers::COstraE driver(drivers::DriverHost{&queue, nullptr, nullptr});
  drivers::SETTINGS settings;
  settings.baudRate = std::to_string(baud);
  if (!driver.Open("COM7", settings)) return state.SkipWithError("Open failed");
  const drivers::TreeItem port = tree.insertItem(drivers::kNoItem, "COM7", 0);
  driver.InsertTree(&tree, port);
  int round = 0;
  double totalSeconds = 0;
  for (auto _ : state) {
    // A new folder each round (IN1, IN2 and so on), so that no download meets the file of an
    // earlier one.
    const std::string folder = "IN" + std::to_string(++round);
    std::filesystem::create_directory(pc.file(folder));
    const auto start = std::chrono::steady_clock::now();
    if (!driver.Transfer("COM7: OstraE\\Memory Card\\BIG.DAT", drivers::tid::kCardFile, "D:\\" + folder,
                         drivers::tid::kFolder, driver.cardNode(), 0) ||
        !waitForEnd(queue, driver))
      return state.SkipWithError("the download did not end");
    // Taken before the file is read back, so the comparison costs no measured time.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    totalSeconds += seconds;
    if (pc.read(folder + "/BIG.DAT") != content) return state.SkipWithError("the file arrived damaged");
    // A completed download must not have prompted at all; the text of the first prompt becomes the
    // error reported.
    if (!prompt.shown().empty()) return state.SkipWithError(prompt.shown()[0].text.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  // All bytes over all seconds. 57600 bytes in 75 seconds are 768 bytes per second, 0.8 of the
  // line rate at 9600 baud.
  const double rate = static_cast<double>(state.iterations() * size) / totalSeconds;
  state.counters["bytes_per_second"] = rate;
  state.counters["of_line_rate"] = rate / (baud / 10.0);
  driver.Close();
}

BENCHMARK(downloadSixtySeconds)->Arg(9600)->Arg(38400)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
