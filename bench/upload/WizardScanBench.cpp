// The install wizard's directory scan on folders of one application, its text module and
// thousands of text modules of other languages: its time should grow with the files, not
// with their square.

#include "software-upload/application/wizard/WizardScan.h"

#include "tools/testsupport/TestSupport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void put16(std::string& out, std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }
void put32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

std::string field(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, '\0');
  return out;
}

// An application-kind upload file: the header (version 2.5.1) and, for a text module (type
// 100), its object record naming the program.
std::string uploadFile(std::uint16_t type, const std::string& name, const std::string& program) {
  std::string body;
  put16(body, 2);
  put16(body, 5);
  put16(body, 1);
  body += field(name, 20);
  for (int i = 0; i < 4; ++i) put32(body, 0);
  if (type == 100) {
    body += field(program, 20);
    put16(body, 0);
    put32(body, 0);
    body.push_back('\0');
    put16(body, 0);
    put16(body, 0);  // short identifier
    body.push_back('\0');
    body += field("", 20) + field("", 16);
  } else {
    body += std::string(3, '\0');  // three empty counted texts of the list record ...
    body += std::string(64, '\0');  // ... and the rest of it empty
  }
  std::string file;
  put16(file, static_cast<std::uint16_t>(4 + body.size()));
  put16(file, type);
  return file + body;
}

void scanFolder(benchmark::State& state) {
  const int modules = static_cast<int>(state.range(0));
  testsupport::TempDir folder;
  folder.write("SURVEY.PRG", uploadFile(102, "SURVEY", ""));
  folder.write("SURVEY.ENG", uploadFile(100, "ENGLISH", "SURVEY"));
  for (int i = 0; i < modules; ++i) folder.write("L" + std::to_string(i) + ".LNG", uploadFile(100, "ENGLISH", "SURVEY"));
  for (auto _ : state) {
    fenlo::wizard::ComponentList list;
    fenlo::wizard::ScanDirectory(fenlo::wizard::kApplicationsPage, folder.path(), list, "", true, 1);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["files"] = modules + 2;
  state.counters["files_per_second"] = benchmark::Counter(static_cast<double>(modules + 2), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(scanFolder)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
