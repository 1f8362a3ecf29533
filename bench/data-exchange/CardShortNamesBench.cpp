// The card names one upload gives N PC files of similar names ("Measurement 00001.txt" ...)
// in one instrument folder, as the upload names each copy: its name among the folder's
// entries and the upload's earlier copies, the entry put in the folder, the copy noted. Every
// name is the generated "MEASUR~k.TXT" of the one stem, so each is made among all before it.

#include "data-exchange/drivers/CardCopyNames.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_SimilarNamesInOneFolder(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string folder = "COM7: OstraE\\Memory Card\\DATA";
  for (auto _ : state) {
    drivers::CardCopyNotes notes;
    drivers::CardFolderEntries entries(std::vector<drivers::CardEntry>{});
    for (int i = 0; i < count; ++i) {
      char longName[32];
      std::snprintf(longName, sizeof longName, "Measurement %05d.txt", i);
      const std::string name = notes.nameInUpload(folder, longName, drivers::CopyKind::File, entries);
      const drivers::CardEntry made{name, false, 100, 0x5A21, 0x6000};
      entries.put(name, made);
      notes.note(folder, longName, made);
    }
    benchmark::DoNotOptimize(entries.entries().size());
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_SimilarNamesInOneFolder)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
