// Ctrl+A and deselect-all in the folder content view on a folder of 100,000 files (and
// smaller ones, to show the growth with the rows). The folder is made once in a private
// temporary folder mapped as drive T: and removed at the end. Run: QT_QPA_PLATFORM=offscreen
// build/release/bench/nvx-shell/folder_content_select_bench

#include "bench/nvx-shell/ShellBench.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "Nvx/Dll/shell/NvxShellNamespace.h"

#include <QApplication>
#include <QItemSelectionModel>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void SelectAndDeselectAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  MakeFiles("f" + std::to_string(count), count);
  QWidget parent;
  parent.resize(640, 480);
  // A list that is not shown leaves a large folder until it shows.
  parent.show();
  CNvxFolderContentView view;
  view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent, 1);
  view.OnInitialUpdate();
  view.SetMultilineSelection(TRUE);
  const auto folder = NvxShellItemOfPath("T:\\f" + std::to_string(count));
  if (!folder) {
    state.SkipWithError("the folder is not in the name space");
    return;
  }
  view.SetFolder(*folder, folder->strPath, FALSE, FALSE);
  if (view.GetListCtrl().GetItemCount() != count) {
    state.SkipWithError("the folder was not listed whole");
    return;
  }
  for (auto _ : state) {
    view.GetListCtrl().SelectAllItems(TRUE);
    view.GetListCtrl().SelectAllItems(FALSE);
  }
  state.SetComplexityN(count);
}
BENCHMARK(SelectAndDeselectAll)->Arg(1000)->Arg(4000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
