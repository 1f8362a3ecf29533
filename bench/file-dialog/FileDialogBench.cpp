// platform/ui's file dialog on a folder of 100,000 files (and smaller ones, to show the growth
// with the files): opening the folder (listed on the dialog's worker, then put into its list)
// and choosing another filter (the list filled again from the listing). Half the names are
// GBK bytes, as a folder written by older programs holds them. The folders are made once in a
// private temporary folder, removed at the end.
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/file-dialog/file_dialog_bench

#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string& Root() {
  static std::string root;
  return root;
}

// A folder of count empty files, p0.frt, p1.txt, ... and every other one named in GBK bytes
// ("数据" CA FD BE DD before the number).
std::filesystem::path MakeFolder(int count) {
  const std::filesystem::path folder = Root() + "/f" + std::to_string(count);
  if (!std::filesystem::exists(folder)) {
    std::filesystem::create_directories(folder);
    for (int n = 0; n < count; ++n) {
      const std::string name = (n % 2 ? std::string("\xCA\xFD\xBE\xDD") : std::string("p")) + std::to_string(n) +
                               (n % 4 < 2 ? ".frt" : ".txt");
      const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT, 0600);
      if (fd >= 0) ::close(fd);
    }
  }
  return folder;
}

std::filesystem::path EmptyFolder() {
  const std::filesystem::path folder = Root() + "/empty";
  std::filesystem::create_directories(folder);
  return folder;
}

void AwaitListing(platform::ui::FileDialog& dialog) {
  while (!dialog.listed()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void OpenTheFolder(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::filesystem::path folder = MakeFolder(count);
  platform::ui::FileDialog dialog(nullptr, platform::ui::FileDialog::Mode::Open);
  dialog.setFolder(EmptyFolder());
  dialog.show();
  AwaitListing(dialog);
  for (auto _ : state) {
    dialog.setFolder(folder);
    AwaitListing(dialog);
    if (dialog.list()->count() != count) {
      state.SkipWithError("the folder was not listed whole");
      return;
    }
    state.PauseTiming();
    dialog.setFolder(EmptyFolder());
    AwaitListing(dialog);
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}
BENCHMARK(OpenTheFolder)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void ChooseAFilter(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  platform::ui::FileDialog dialog(nullptr, platform::ui::FileDialog::Mode::Open);
  const QStringList filters{QStringLiteral("Format files (*.frt)"), QStringLiteral("All files (*)")};
  dialog.setFilters(filters);
  dialog.setFolder(MakeFolder(count));
  dialog.show();
  AwaitListing(dialog);
  for (auto _ : state) {
    dialog.setFilters(filters, 1);
    dialog.setFilters(filters, 0);
    if (dialog.list()->count() != count / 2) {
      state.SkipWithError("the filter did not keep its files");
      return;
    }
  }
  state.SetComplexityN(count);
}
BENCHMARK(ChooseAFilter)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  char pattern[] = "/tmp/file-dialog-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  Root() = pattern;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(Root(), ignored);
  return 0;
}
