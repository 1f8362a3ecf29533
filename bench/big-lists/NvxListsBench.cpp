// The class library's customised file dialog on a folder of 10,000 and 100,000 files of the
// type its filter lists (p0.tesk, p1.tesk, ...): opening it, extensions hidden as the shell
// hides them and shown (from DoModal until every row shows, then Cancel); Ctrl+A on its rows;
// one file another program adds (until its row shows); Delete on every row, up to its question
// (answered No), and to the end of the delete (Yes). Run one case a process
// (--benchmark_filter) for its own peak memory. Reports the time, the window
// thread's longest gap and the peak memory (WindowMeter.h). The folders are made once in a
// private temporary folder mapped as drive C:, with the library's profile beside them.
// The class library's list view of 10,000 and 100,000 rows: select all, deselect all, invert.
// Run: build/release/bench/big-lists/nvx_lists_bench

#include "bench/big-lists/WindowMeter.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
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

// C:\<prefix>N\ of count empty files p0.tesk ... as a drive path (made again where a run
// deleted some).
std::string MakeFolder(long count, const std::string& prefix = "f") {
  const std::string name = prefix + std::to_string(count);
  const std::filesystem::path folder = std::filesystem::path(TheDrive().root.path()) / name;
  if (!std::filesystem::exists(folder / ("p" + std::to_string(count - 1) + ".tesk"))) {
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

// The class library's list view of range(0) rows shown: select all, then deselect all, then
// invert, each as its own iteration's cost (range(1): 0 select, 1 deselect, 2 invert).
void SelectAllRows(benchmark::State& state) {
  const UINT rows = static_cast<UINT>(state.range(0));
  CNvxListView view;
  view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 400}, nullptr, 1);
  view.OnInitialUpdate();
  view.GetListCtrl().InsertColumn(0, "Point", LVCFMT_LEFT, 120);
  for (UINT row = 0; row < rows; ++row) view.InsertItem(row, "P" + std::to_string(row), 0, static_cast<UINT>(-1));
  view.show();
  // The rows laid out and drawn once before, as the user sees them before choosing: the view
  // lays its rows out on a timer after they came, which a few rounds of events may not reach.
  biglists::serveEvents(500);
  for (auto _ : state) {
    if (state.range(1) != 0) {
      view.SelectAllItems(TRUE, FALSE, FALSE);
      biglists::serveEvents(300);
    }
    biglists::report(state, biglists::measureOnWindowThread([&] {
      if (state.range(1) == 0) view.SelectAllItems(TRUE, TRUE, FALSE);
      if (state.range(1) == 1) view.SelectAllItems(FALSE, TRUE, FALSE);
      if (state.range(1) == 2) view.InvertSelection(TRUE, FALSE);
    }));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(SelectAllRows)
    ->ArgNames({"rows", "what"})
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The dialog open on a listed folder of count files: act runs once every row shows, and its
// cost alone is measured; then Cancel.
// prepare (when given) runs before, unmeasured.
biglists::WindowCost OnTheListedFolder(long count, const std::function<void(CNvxDialogCustomFile&, QListWidget&)>& act,
                                       bool& listed, const std::string& prefix = "f",
                                       const std::function<void(QListWidget&)>& prepare = {}) {
  const std::string folder = MakeFolder(count, prefix);
  HideExtensions(false);
  CNvxDialogCustomFile dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT,
                              "Tesk files (*.tesk)|*.tesk||");
  dialog.AllowMultiSelect(-1);
  dialog.SetInitialFolder(folder.c_str());
  biglists::WindowCost cost;
  listed = false;
  QTimer shown;
  shown.setInterval(5);
  QObject::connect(&shown, &QTimer::timeout, [&] {
    platform::ui::FileDialog* files = dialog.FileDialog();
    if (files == nullptr || !files->listed() || files->list()->count() != count) return;
    shown.stop();
    listed = true;
    if (prepare) prepare(*files->list());
    cost = biglists::measureOnWindowThread([&] { act(dialog, *files->list()); });
    files->reject();
  });
  shown.start();
  dialog.DoModal();
  return cost;
}

// A key on the list: range(1) 0 is Ctrl+A (every row chosen), 1 Shift+End from the first row
// (every row from there to the last; the list's Shift+Ctrl+End moves without choosing, as
// Ctrl with a move key does); the name field and the results follow, and the rows chosen are
// drawn.
void ChooseEveryRow(benchmark::State& state) {
  const long count = state.range(0);
  const bool toTheEnd = state.range(1) != 0;
  for (auto _ : state) {
    bool listed = false;
    long chosen = 0;
    const biglists::WindowCost cost = OnTheListedFolder(
        count,
        [&](CNvxDialogCustomFile&, QListWidget& list) {
          list.setFocus();
          list.setCurrentRow(0);
          QKeyEvent press(QEvent::KeyPress, toTheEnd ? Qt::Key_End : Qt::Key_A,
                          toTheEnd ? Qt::ShiftModifier : Qt::ControlModifier, toTheEnd ? QString() : QStringLiteral("a"));
          QApplication::sendEvent(&list, &press);
          biglists::serveEvents(300);
          chosen = static_cast<long>(list.selectionModel()->selectedRows().size());
        },
        listed);
    biglists::report(state, cost);
    if (!listed) state.SkipWithError("the folder was not listed whole");
    if (chosen != count) state.SkipWithError(("not every row was chosen: " + std::to_string(chosen)).c_str());
  }
  state.SetComplexityN(count);
}
BENCHMARK(ChooseEveryRow)
    ->ArgNames({"files", "to_end"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Another program adds one file to the folder shown (range(1) 0), or removes one of its files
// (1): from the change made until the list shows it.
void OneFileChanged(benchmark::State& state) {
  const long count = state.range(0);
  const bool removed = state.range(1) != 0;
  for (auto _ : state) {
    bool listed = false;
    bool shown = false;
    const biglists::WindowCost cost = OnTheListedFolder(
        count,
        [&](CNvxDialogCustomFile& dialog, QListWidget& list) {
          const std::filesystem::path changed = dialog.FileDialog()->folder() / (removed ? "p7.tesk" : "added.tesk");
          if (removed) std::filesystem::remove(changed);
          const int fd = removed ? -1 : ::open(changed.c_str(), O_WRONLY | O_CREAT, 0600);
          if (fd >= 0) ::close(fd);
          QEventLoop wait;
          QTimer poll;
          QObject::connect(&poll, &QTimer::timeout, [&] {
            if (list.count() != count + (removed ? -1 : 1)) return;
            shown = true;
            wait.quit();
          });
          poll.start(2);
          QTimer::singleShot(60000, &wait, &QEventLoop::quit);
          wait.exec();
          biglists::serveEvents(300);
          if (removed) ::close(::open(changed.c_str(), O_WRONLY | O_CREAT, 0600));
          else std::filesystem::remove(changed);
        },
        listed);
    biglists::report(state, cost);
    if (!listed || !shown) state.SkipWithError("the change never showed");
  }
  state.SetComplexityN(count);
}
BENCHMARK(OneFileChanged)
    ->ArgNames({"files", "removed"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Delete on every row of the list (chosen before), from the key to the question answered (range(1) 0: No)
// or to the end of the delete (1: Yes, every file to the trash of the benchmark's drive, the
// progress up meanwhile): the question comes first, then each row is checked and deleted on
// the delete's worker. Yes deletes from a folder of its own, made again for each run.
void DeleteQuestion(benchmark::State& state) {
  const long count = state.range(0);
  const bool yes = state.range(1) != 0;
  testsupport::ScopedEnv trash("XDG_DATA_HOME", TheDrive().root.file("data"));
  for (auto _ : state) {
    bool listed = false;
    platform::prompt::ScriptedPrompt prompt;
    prompt.queue(yes ? platform::prompt::Answer::Yes : platform::prompt::Answer::No);
    const biglists::WindowCost cost = OnTheListedFolder(
        count,
        [&](CNvxDialogCustomFile&, QListWidget& list) {
          QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
          QApplication::sendEvent(&list, &press);
        },
        listed, yes ? "d" : "f",
        // Every row chosen beforehand (ChooseEveryRow measures that).
        [](QListWidget& list) {
          list.setFocus();
          list.selectAll();
          biglists::serveEvents(300);
        });
    biglists::report(state, cost);
    if (!listed) state.SkipWithError("the folder was not listed whole");
    if (prompt.shown().size() != 1) state.SkipWithError("the question was not asked once, or a file was kept");
  }
  state.SetComplexityN(count);
}
BENCHMARK(DeleteQuestion)
    ->ArgNames({"files", "yes"})
    ->ArgsProduct({{3000, 100000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
