// Line throughput of COstraAnew: a job of about 60 seconds' line time received from and
// sent to the simulator at 9600 and 38400 baud; the rates of the data direction and of the
// whole half-duplex exchange against baud / 10.

#include "data-exchange/drivers/OstraAnew.h"

#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using simulator::testing::SimulatedInstrument;
using nlohmann::json;

constexpr double kLineSeconds = 60.0;
// Every line is paid for with a "?" and its end mark going the other way.
constexpr std::size_t kAcknowledgementBytes = 3;
// A fixpoint line of 8-character words (43 bytes) and one of 16-character words with
// point, easting, northing and height (96 bytes), each sent with CR LF.
const std::string kShortLine = "11+0000000000000001 81..00+0000000000001000";
const std::string kWideLine =
    "*110001+0000000000000021 81..00+0000000000001000 82..00+0000000000002000 83..00+0000000000000100";

// Answers at once whatever the driver asks during a transfer, so that no run waits for a user.
// Where a current choice or a proposed name is passed in, most answers hand it straight back.
class Answers : public drivers::TransferDialogs, public drivers::AskerPort {
 public:
  std::optional<std::string> download(const std::string&, const std::string&, const std::string&) override {
    return "job.tesk";
  }
  std::optional<drivers::FormatDownload> downloadWithFormat(const std::string&, const std::string&, const std::string&,
                                                            int, const std::vector<drivers::FormatEntry>&,
                                                            int) override {
    return drivers::FormatDownload{"job.tesk", 2};
  }
  std::optional<int> upload(const std::string&, const std::string&, const std::string&,
                            const std::vector<drivers::ListedItem>&, int current) override {
    return current;
  }
  std::optional<int> uploadFormat(const std::string&, const std::string&, const std::string&,
                                  const std::vector<drivers::FormatEntry>&, int current) override {
    return current;
  }
  std::optional<drivers::JobUpload> uploadWithFormat(const std::string&, const std::string&,
                                                     const std::vector<drivers::JobEntry>&,
                                                     const std::vector<drivers::FormatEntry>&, int job, int) override {
    return drivers::JobUpload{job, 2};
  }
  std::optional<std::string> enterName(const std::string&, const std::string&, const std::string& proposal,
                                       const std::vector<std::string>&) override {
    return proposal;
  }
  std::optional<int> overwriteAppend(const std::string&) override { return 32772; }
};

// Polls for the worker's end message, of a receive or of a send, and lets the driver finish on the
// calling thread. 60000 rounds of 5 ms give up after 300 seconds at the earliest, well above the
// 60 seconds the data needs on the line. Other messages are drained and dropped.
bool waitForEnd(drivers::MessageQueue& queue, drivers::COstraAnew& driver) {
  for (int i = 0; i < 60000; ++i) {
    for (const drivers::DriverMessage& m : queue.drain())
      if (m.id == drivers::WM_TRANSFER_ACTIVATE || m.id == drivers::WM_SEND_ACTIVATE) {
        driver.HandleWorkerEnd();
        return true;
      }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void transferJob(benchmark::State& state) {
  const unsigned baud = static_cast<unsigned>(state.range(0));
  const bool receive = state.range(1) == 0;
  const std::string& kLine = state.range(2) != 0 ? kWideLine : kShortLine;
  // The 2 is for the CR LF after each line.
  const std::size_t lineBytes = kLine.size() + 2;
  // Rounded down to whole lines. At 9600 baud 60 seconds carry 57600 bytes: 1280 short lines of 45
  // bytes, or 587 wide ones of 98.
  const std::size_t lines = static_cast<std::size_t>(kLineSeconds * baud / 10.0 / static_cast<double>(lineBytes));
  std::vector<std::string> data(lines, kLine);

  testsupport::ScopedRegistry registry;
  testsupport::TempDir pc;
  // Declared after pc, so the drive mapping is released before the folder it points to is removed.
  platform::fs::ScopedDrive drive('D', pc.path());
  platform::prompt::ScriptedPrompt prompt;
  drivers::MessageQueue queue;
  Answers answers;
  json scenario = json::parse(R"({"endMark": "CRLF", "typeText": "182/Model 7", "formatSlot": 2, "conf137": 1,
    "wi13": "WI13+0000Model 7", "abortReply": "?", "firstLineOnAsk": true,
    "formats": [{"number": 2, "name": "MINE", "third": 1, "fourth": 1}]})");
  // Only a receive run fills the job with fixpoints; for a send the job starts empty and the lines
  // come from send.tesk.
  scenario["jobs"] = json::array({{{"number", 1}, {"name", "BENCH"}, {"fixpoints", receive ? json(data) : json::array()},
                                   {"measurements", json::array()}}});
  std::string file;
  for (const std::string& l : data) file += l + "\r\n";
  pc.write("send.tesk", file);

  for (auto _ : state) {
    // Instrument and driver are new in each iteration. The driver is declared second, so it is
    // destroyed while the instrument still exists; the queue and the answers, to which it holds
    // pointers, outlive both.
    SimulatedInstrument instrument(scenario, "COM7", baud);
    drivers::COstraAnew driver(drivers::DriverHost{&queue, &answers, nullptr}, &answers);
    drivers::SETTINGS settings;
    settings.baudRate = std::to_string(baud);
    settings.dataBits = "8";
    drivers::MemoryTree tree;
    // The order counts: the port is opened only once the simulator runs, and the tree is filled
    // only after the port is open.
    if (!instrument.started() || !driver.Open("COM7", settings) ||
        !driver.InsertTree(&tree, tree.insertItem(drivers::kNoItem, "COM7", -1))) {
      state.SkipWithError("the simulated instrument did not answer");
      return;
    }
    // The clock starts after the connection is made, so opening the port and filling the tree are
    // not in the rates.
    const auto start = std::chrono::steady_clock::now();
    const int started =
        receive ? driver.Transfer("COM7: Model 7\\Jobs\\Job 1: BENCH\\Fixpoints: 1 Block", 0x10443, "D:\\", 0x70,
                                  drivers::kNoItem, 0)
                : driver.Transfer("D:\\send.tesk", 0x87, "COM7: Model 7\\Jobs\\Job 1: BENCH", 0x10441, drivers::kNoItem,
                                  0);
    // Evaluated left to right: the flow's end is read only after waitForEnd has let the driver
    // handle the end message. That message alone is not enough, as the flow must also have ended
    // as Complete.
    if (!started || !waitForEnd(queue, driver) || driver.lastFlowEnd() != drivers::FlowEnd::Complete) {
      state.SkipWithError("the transfer did not complete");
      return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    const double dataRate = static_cast<double>(lines * lineBytes) / seconds;
    // Counts both directions, since on a half-duplex exchange the acknowledgements take line time
    // as well. For 1280 short lines in 64 seconds at 9600 baud, the data rate is 57600 / 64 = 900
    // bytes per second, a ratio of 0.94, while the line rate is 61440 / 64 = 960, a ratio of 1:
    // the line was never idle.
    const double lineRate = static_cast<double>(lines * (lineBytes + kAcknowledgementBytes)) / seconds;
    state.counters["data_bytes_per_second"] = dataRate;
    state.counters["data_ratio_to_baud"] = dataRate / (baud / 10.0);
    state.counters["line_bytes_per_second"] = lineRate;
    state.counters["line_ratio_to_baud"] = lineRate / (baud / 10.0);
  }
}

// The product gives eight runs. One iteration each is enough, as one lasts about a minute, and the
// time reported is the one passed to SetIterationTime.
BENCHMARK(transferJob)
    ->ArgNames({"baud", "send", "wide"})
    ->ArgsProduct({{9600, 38400}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
