// Opening (LoadSelectedCodelist) and saving (SaveCurrentCodelist of a changed list) one code
// list of 10,000 codes, 20 layers of 500 (the shipped template's limits), with 20
// attributes each, in a private registry, office database and code-list folder.
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/storage/CLDBInterface.h"
#include "platform/fs/TempFolder.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kLayers = 20;
constexpr int kCodesPerLayer = 500;
constexpr int kAttributes = 20;

// Environment of the whole run: registry, Windows folder, run-time folder, shared folder
// with the template, the code-list folder.
struct Setting {
  // Must stay declared before lists, whose initialiser calls root.path(): members are initialised
  // in the order of their declaration.
  platform::fs::TempFolder root{"codelist-bench"};
  std::string lists = root.path() + "/lists";

  Setting() {
    for (const char* sub : {"/registry", "/windows", "/runtime", "/shared/Templates/Codelist", "/lists"})
      std::filesystem::create_directories(root.path() + sub);
    // The three variables are set before the registry write and the storage installation, so both
    // already run with the private folders in the environment.
    setenv("TERRAK_REGISTRY_DIR", (root.path() + "/registry").c_str(), 1);
    setenv("TERRAK_WINDOWS_DIR", (root.path() + "/windows").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root.path() + "/runtime").c_str(), 1);
    std::filesystem::copy_file(KDR_TEMPLATE_FILE, root.path() + "/shared/Templates/Codelist/KDR.tpl");
    platform::registry::writeString(platform::registry::Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path",
                                    root.path() + "/shared");
    InstallCodelistDatabaseStorage(orvik::CApplicationInfo{"/suite/Kdr", "Terrak\\Gradia"});
  }
};

// Built on the first call and kept until the process exits, so all runs share one registry and one
// code-list folder, and each largeList works under the same list name there.
Setting& setting() {
  static Setting s;
  return s;
}

std::unique_ptr<CCLObjectManager> newManager() {
  // Called for its effect alone: the folders, the template and the storage must be in place before
  // a manager is constructed and reads its template.
  setting();
  auto manager = std::make_unique<CCLObjectManager>();
  manager->GetDefVals().ReadTemplate(2000);
  return manager;
}

std::unique_ptr<CCLObjectManager> largeList(int layers) {
  auto m = newManager();
  m->AddCodelist("Large");
  m->SetCurrentCodelist("Large");
  m->UpdateCurrentCodelistDBName(setting().lists);
  char text[32];
  for (int l = 0; l < layers; ++l) {
    std::snprintf(text, sizeof text, "Layer%02d", l);
    m->AddLayer(text);
    // Each new layer or code is made current before anything is added beneath it.
    m->SetCurrentLayer(text);
    for (int c = 0; c < kCodesPerLayer; ++c) {
      // The layer number in the name keeps codes distinct over the whole list: layer 3, code 42
      // gives L03C0042.
      std::snprintf(text, sizeof text, "L%02dC%04d", l, c);
      m->AddCode(text, nullptr);
      m->SetCurrentCode(text);
      for (int a = 0; a < kAttributes; ++a) {
        std::snprintf(text, sizeof text, "Attr%02d", a);
        if (!m->IsAttributeAvailable(text)) m->AddAttribute(text);
      }
    }
  }
  return m;
}

// range(0): the number of layers of 500 codes (20 is the template's limit).
void saveChangedList(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  auto m = largeList(layers);
  // A first save outside the loop, so the timed saves are of a list that was already stored once.
  m->SaveCurrentCodelist();
  for (auto _ : state) {
    state.PauseTiming();
    m->SetCurrentCodelist("Large");
    // The change is made while the clock is paused, so that the time is that of the save alone.
    m->UpdateCurrentCodelistAuthor("Bench");
    state.ResumeTiming();
    m->SaveCurrentCodelist();
  }
  // Items are codes: 2 layers count as 1000 per iteration.
  state.SetItemsProcessed(state.iterations() * layers * kCodesPerLayer);
}

void openList(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  {
    auto m = largeList(layers);
    // The manager that built the list is destroyed at the end of this block, before the timing
    // starts; the loop works with fresh managers only.
    m->SaveCurrentCodelist();
  }
  const std::string path = setting().lists + "/Large.crf";
  for (auto _ : state) {
    // Constructing the manager and reading the template are part of the time, as is destroying the
    // manager at the end of the iteration.
    auto m = newManager();
    if (!m->LoadSelectedCodelist(path)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(m->GetCountOfCodelist());
  }
  state.SetItemsProcessed(state.iterations() * layers * kCodesPerLayer);
}

// The arguments give lists of 500, 1000 and 10,000 codes, to show how the time grows with the
// list.
BENCHMARK(saveChangedList)->Arg(1)->Arg(2)->Arg(kLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(openList)->Arg(1)->Arg(2)->Arg(kLayers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
