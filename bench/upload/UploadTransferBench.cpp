// A 2 MiB Palbasic application sent through the application loader to the simulated
// instrument, whose line is paced at 115200 baud; the payload rate is compared with the
// line's own byte rate (baud / 10).

#include "software-upload/engine/UploadEngine.h"

#include "platform/prompt/ScriptedPrompt.h"
#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "tools/testsupport/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace {

using simulator::testing::SimulatedInstrument;

void put16(std::string& out, std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }
void put32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

// An application-kind upload file of type 103: the header, a table record with empty texts
// and the two section sizes, then the sections.
std::string palbasicFile(std::uint32_t first, std::uint32_t second) {
  std::string body;
  put16(body, 2);  // version 2.5.0
  put16(body, 5);
  put16(body, 0);
  char name[20] = "BENCHAPP";
  body.append(name, sizeof name);
  put32(body, 0);
  put32(body, first + second);  // payload size
  put32(body, 0);
  put32(body, 0);
  for (int i = 0; i < 3; ++i) {
    body.push_back('\0');  // an empty counted text
    put16(body, 0);
  }
  put16(body, 0);  // no entries
  put32(body, 0);  // code offset
  put32(body, first);
  put32(body, 0);
  put32(body, second);
  std::string file;
  put16(file, static_cast<std::uint16_t>(4 + body.size()));
  put16(file, 103);
  file += body;
  for (std::uint32_t i = 0; i < first + second; ++i) file.push_back(static_cast<char>(i * 131 + (i >> 9)));
  return file;
}

void sendApplication(benchmark::State& state) {
  const unsigned baud = static_cast<unsigned>(state.range(0));
  const std::uint32_t size = static_cast<std::uint32_t>(state.range(1));
  const std::uint32_t second = 97152 % size;
  testsupport::ScopedRegistry registry;
  testsupport::TempDir pc, internal;
  platform::prompt::ScriptedPrompt prompt;
  const std::string path = pc.write("BENCHAPP.BIN", palbasicFile(size - second, second));
  const nlohmann::json scenario = {
      {"upload",
       {{"version", {2, 20, 0}},
        {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {64u << 20, 0, 64u << 20, 0}}}},
        {"programs", {{{"slot", 0}, {"name", "BasicInterpreter"}, {"type", 102}, {"major", 2}, {"minor", 5}}}}}},
      {"fileService", {{"internal", internal.path()}}}};
  double totalSeconds = 0;
  for (auto _ : state) {
    SimulatedInstrument instrument(scenario, "COM3", baud);
    if (!instrument.started()) return state.SkipWithError("the simulator did not start");
    upload::CUploadEngine engine(1, false);
    // The document's rate: the pseudo-terminal keeps the simulator's pace whatever the code.
    engine.SetUploadParameters(3, 38400, 1, "");
    if (engine.Connect() != 0) return state.SkipWithError("Connect failed");
    const auto start = std::chrono::steady_clock::now();
    const int rc = engine.TransferApplication(path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine.Disconnect();
    if (rc != 0) return state.SkipWithError("the transfer failed");
    instrument.stop();
    const nlohmann::json loaded = instrument.state()["upload"].value("loaded", nlohmann::json::array());
    if (loaded.empty() || loaded[0].value("bytes", 0u) != size) return state.SkipWithError("the payload arrived short");
    state.SetIterationTime(seconds);
    totalSeconds += seconds;
  }
  const double rate = static_cast<double>(state.iterations()) * size / totalSeconds;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["payload_bytes_per_second"] = rate;
  state.counters["ratio_to_baud"] = rate / (baud / 10.0);
}

BENCHMARK(sendApplication)->Args({115200, 2 << 20})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
