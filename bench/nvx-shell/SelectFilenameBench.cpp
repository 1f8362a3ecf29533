// The file-name dialog on a folder of 100,000 files (and smaller ones, to show the growth
// with the files): opening the folder (listing it into the dialog's content list) and Ctrl+A
// in a multi-select open dialog, which puts every selected name into the file-name field.
// The folder is made once in a private temporary folder mapped as drive T: and removed at
// the end. Run: QT_QPA_PLATFORM=offscreen build/release/bench/nvx-shell/select_filename_bench

#include "bench/nvx-shell/ShellBench.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A folder of count empty files named p0.tesk, p1.tesk, ... below the root; its folder path
// in the dialog's tree.
std::string MakeFolder(int count) {
  MakeFiles("f" + std::to_string(count), count);
  MakeFiles("empty", 0);
  return FolderPath("T:\\f" + std::to_string(count));
}

std::string EmptyFolder() { return FolderPath("T:\\empty"); }

// A modeless open dialog for many files, its list holding the focus.
class OpenDialog : public CNvxSelectFilenameDlgCV {
 public:
  explicit OpenDialog(const std::string& folder) {
    AutoDelete(FALSE);
    m_aStyles.bOpen = TRUE;
    m_aStyles.wMaxFiles = 0xFFFF;
    m_aStyles.strFolder = folder;
  }
  bool Open() {
    if (!Create(nullptr, static_cast<QWidget*>(nullptr))) return false;
    show();
    QApplication::processEvents();
    return View() != nullptr;
  }
  CNvxFolderContentView* View() { return dynamic_cast<CNvxFolderContentView*>(GetDlgItem(IDC_CONTENT)); }
};

void SelectAllInTheDialog(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  OpenDialog dialog(MakeFolder(count));
  if (!dialog.Open() || dialog.View()->GetListCtrl().GetItemCount() != count) {
    state.SkipWithError("the folder was not listed whole");
    return;
  }
  dialog.View()->GetListCtrl().CurrentView()->setFocus();
  auto* field = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FILENAME));
  for (auto _ : state) {
    dialog.View()->GetListCtrl().SelectAllItems(TRUE);
    benchmark::DoNotOptimize(field->text().size());
    dialog.View()->GetListCtrl().SelectAllItems(FALSE);
  }
  state.SetComplexityN(count);
}
BENCHMARK(SelectAllInTheDialog)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void OpenTheFolderInTheDialog(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string folder = MakeFolder(count);
  OpenDialog dialog(EmptyFolder());
  if (!dialog.Open()) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  for (auto _ : state) {
    dialog.GetTree()->SetFolderPath(folder);
    if (dialog.View()->GetListCtrl().GetItemCount() != count) {
      state.SkipWithError("the folder was not listed whole");
      return;
    }
    state.PauseTiming();
    dialog.GetTree()->SetFolderPath(EmptyFolder());
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}
BENCHMARK(OpenTheFolderInTheDialog)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
