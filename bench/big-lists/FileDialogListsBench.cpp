// The suite's file dialog (every program's Open and Save As) opening a folder of 10,000 and
// 100,000 files, half of them named in GBK bytes: from the folder set until every row shows,
// the dialog on screen. Run one case a process (--benchmark_filter) for its own peak memory.
// Reports the time, the window thread's longest gap and the peak memory (WindowMeter.h).
// Run: build/release/bench/big-lists/file_dialog_lists_bench

#include "bench/big-lists/WindowMeter.h"
#include "platform/ui/FileDialog.h"
#include "tools/testsupport/TestSupport.h"

#include <QEventLoop>
#include <QListWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

testsupport::TempDir& Root() {
  static testsupport::TempDir root;
  return root;
}

// count empty files p0.frt, 数据1.frt (in GBK bytes), ... made once.
std::filesystem::path MakeFolder(long count) {
  const std::filesystem::path folder = std::filesystem::path(Root().path()) / ("f" + std::to_string(count));
  if (!std::filesystem::exists(folder)) {
    std::filesystem::create_directories(folder);
    for (long n = 0; n < count; ++n) {
      const std::string name = (n % 2 ? std::string("\xCA\xFD\xBE\xDD") : std::string("p")) + std::to_string(n) + ".frt";
      const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT, 0600);
      if (fd >= 0) ::close(fd);
    }
  }
  return folder;
}

void OpenTheFolder(benchmark::State& state) {
  const long count = state.range(0);
  const std::filesystem::path folder = MakeFolder(count);
  const std::filesystem::path empty = std::filesystem::path(Root().path()) / "empty";
  std::filesystem::create_directories(empty);
  for (auto _ : state) {
    platform::ui::FileDialog dialog(nullptr, platform::ui::FileDialog::Mode::OpenMany);
    dialog.setFilters({QStringLiteral("Format files (*.frt)")});
    dialog.setFolder(empty);
    dialog.show();
    bool whole = false;
    biglists::report(state, biglists::measureOnWindowThread([&] {
      dialog.setFolder(folder);
      QEventLoop wait;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!dialog.listed()) return;
        whole = dialog.list()->count() == count;
        wait.quit();
      });
      poll.start(2);
      QTimer::singleShot(60000, &wait, &QEventLoop::quit);
      wait.exec();
      // The rows laid out and drawn, as the user then sees them.
      biglists::serveEvents(300);
    }));
    if (!whole) state.SkipWithError("the folder was not listed whole");
  }
  state.SetComplexityN(count);
}
BENCHMARK(OpenTheFolder)
    ->ArgNames({"files"})
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
