// The class library's customised file dialog opening a folder of 10,000 and 100,000 files of
// the type its filter lists (p0.tesk, p1.tesk, ...), extensions hidden as the shell hides them
// and shown: from DoModal until every row shows, then Cancel. Reports the time, the window
// thread's longest gap and the peak memory (WindowMeter.h). The folders are made once in a
// private temporary folder mapped as drive C:, with the library's profile beside them.
// Run: build/release/bench/big-lists/nvx_lists_bench

#include "bench/big-lists/WindowMeter.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <QListWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The drive C: of the benchmarks, its folders made once.
struct Drive {
  testsupport::TempDir root;
  platform::fs::ScopedDrive drive{'C', root.path()};
  Drive() { NvxSetProfilePath(root.file("Nvx220.INI")); }
  ~Drive() { NvxSetProfilePath(""); }
};

Drive& TheDrive() {
  static Drive drive;
  return drive;
}

// C:\fN\ of count empty files p0.tesk ... as a drive path.
std::string MakeFolder(long count) {
  const std::string name = "f" + std::to_string(count);
  const std::filesystem::path folder = std::filesystem::path(TheDrive().root.path()) / name;
  if (!std::filesystem::exists(folder)) {
    std::filesystem::create_directories(folder);
    for (long n = 0; n < count; ++n) {
      const int fd = ::open((folder / ("p" + std::to_string(n) + ".tesk")).c_str(), O_WRONLY | O_CREAT, 0600);
      if (fd >= 0) ::close(fd);
    }
  }
  return "C:\\" + name + "\\";
}

void HideExtensions(bool hide) {
  namespace reg = platform::registry;
  reg::writeDword(reg::Hive::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced",
                  "HideFileExt", hide ? 1 : 0);
}

// range(0) files, range(1) 1 where extensions are hidden.
void OpenTheFolder(benchmark::State& state) {
  const long count = state.range(0);
  const std::string folder = MakeFolder(count);
  HideExtensions(state.range(1) != 0);
  for (auto _ : state) {
    CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Tesk files (*.tesk)|*.tesk||");
    dialog.SetInitialFolder(folder.c_str());
    int rows = 0;
    QTimer shown;
    shown.setInterval(5);
    QObject::connect(&shown, &QTimer::timeout, [&] {
      platform::ui::FileDialog* files = dialog.FileDialog();
      if (files == nullptr || !files->listed() || files->list()->count() != count) return;
      rows = files->list()->count();
      shown.stop();
      files->reject();
    });
    biglists::report(state, biglists::measureOnWindowThread([&] {
      shown.start();
      dialog.DoModal();
    }));
    if (rows != count) state.SkipWithError("the folder was not listed whole");
  }
  state.SetComplexityN(count);
}
BENCHMARK(OpenTheFolder)
    ->ArgNames({"files", "hidden"})
    ->ArgsProduct({{10000, 100000}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
