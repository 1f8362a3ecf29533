// The class library's shell at scale, each on a private temporary folder mapped as drive T:
// (made once, removed at the end):
// - DeleteQuestion: the delete of 100,000 selected files up to its question (answered No);
// - ChangeAboveTheOpenFolder: what one change event in a folder above the open one costs the
//   file dialog's folder tree, opened on a folder of 100,000 files two levels down;
// - ChooseLocation: "Choose Location" opened on a folder of 20,000 subfolders, from the call
//   to its window shown;
// - ExpandGbkSubfolders: a shown folder tree expanding a folder of 20,000 subfolders, half of
//   them named in GBK bytes and a tenth of those beside their UTF-8 twins, until its rows are
//   drawn and every row's shown text has been read (as scrolling through the folder reads it).
// Run: QT_QPA_PLATFORM=offscreen build/release/bench/nvx-shell/shell_scale_bench

#include "bench/nvx-shell/ShellBench.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogBrowseCV.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "Nvx/Dll/shell/NvxTreeCtrlFolders.h"
#include "platform/prompt/ScriptedPrompt.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// count subfolders d0, d1, ... in folder (below the root), made once.
void MakeFolders(const std::string& folder, int count) {
  const std::string native = Root() + "/" + folder;
  if (std::filesystem::exists(native)) return;
  std::filesystem::create_directories(native);
  for (int n = 0; n < count; ++n) ::mkdir((native + "/d" + std::to_string(n)).c_str(), 0700);
}

// count subfolders in folder (below the root), made once: the even ones named 测量<n> in GBK
// bytes, every tenth of those beside its twin spelt in UTF-8, the odd ones d<n>.
void MakeGbkFolders(const std::string& folder, int count) {
  const std::string native = Root() + "/" + folder;
  if (std::filesystem::exists(native)) return;
  std::filesystem::create_directories(native);
  for (int n = 0; n < count; ++n) {
    const std::string number = std::to_string(n / 2);
    const bool twin = n % 20 == 1;
    const std::string name = n % 2 == 0 ? "\xB2\xE2\xC1\xBF" + number : twin ? "测量" + number : "d" + number;
    ::mkdir((native + "/" + name).c_str(), 0700);
  }
}

void DeleteQuestion(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string folder = "del" + std::to_string(count);
  MakeFiles(folder, count);
  std::vector<std::string> paths;
  for (int n = 0; n < count; ++n) paths.push_back("T:\\" + folder + "\\p" + std::to_string(n) + ".tesk");
  platform::prompt::ScriptedPrompt prompt;
  for (auto _ : state) {
    prompt.queue(platform::prompt::Answer::No);
    if (NvxShellDeleteItems(paths, TRUE, nullptr) != 0 || prompt.shown().size() != 1) {
      state.SkipWithError("the question was not asked once, or files went");
      return;
    }
    prompt.clear();
  }
  state.SetComplexityN(count);
}
BENCHMARK(DeleteQuestion)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A modeless open dialog on a folder.
class OpenDialog : public CNvxSelectFilenameDlgCV {
 public:
  explicit OpenDialog(const std::string& folder) {
    AutoDelete(FALSE);
    m_aStyles.bOpen = TRUE;
    m_aStyles.strFolder = folder;
  }
  bool Open() {
    if (!Create(nullptr, static_cast<QWidget*>(nullptr))) return false;
    show();
    QApplication::processEvents();
    return GetTree() != nullptr;
  }
};

void ChangeAboveTheOpenFolder(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string big = "top/mid/big" + std::to_string(count);
  MakeFiles(big, count);
  OpenDialog dialog(FolderPath("T:\\top\\mid\\big" + std::to_string(count)));
  if (!dialog.Open()) {
    state.SkipWithError("the dialog did not open");
    return;
  }
  CNvxTreeCtrlFolders* tree = dialog.GetTree();
  for (auto _ : state) tree->RefreshNode(tree->GetRootItem());
  state.SetComplexityN(count);
}
BENCHMARK(ChangeAboveTheOpenFolder)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void ChooseLocation(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string folder = "many" + std::to_string(count);
  MakeFolders(folder, count);
  for (auto _ : state) {
    CNvxDialogBrowseCV dialog;
    dialog.SetInitialPath(("T:\\" + folder).c_str());
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&] {
      if (dialog.isVisible()) dialog.reject();
    });
    shown.start(1);
    dialog.DoModal(NvxGetNvxResourceHandle());
  }
  state.SetComplexityN(count);
}
BENCHMARK(ChooseLocation)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

void ExpandGbkSubfolders(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string folder = "gbk" + std::to_string(count);
  MakeGbkFolders(folder, count);
  CNvxTreeCtrlFolders tree;
  tree.resize(400, 600);
  tree.show();
  const int twins = (count + 19) / 20;
  for (auto _ : state) {
    if (!tree.DisplayFolders() || !tree.SetFolderPath(FolderPath("T:\\" + folder))) {
      state.SkipWithError("the folder was not shown");
      return;
    }
    tree.Expand(tree.Items().GetSelectedItem(), TVE_EXPAND);
    QApplication::processEvents();
    const QModelIndex node = tree.currentIndex();
    int marked = 0;
    for (int row = 0; row < tree.model()->rowCount(node); ++row)
      marked += tree.model()->index(row, 0, node).data(Qt::DisplayRole).toString().endsWith(QStringLiteral(" (GBK)"));
    if (marked != twins) {
      state.SkipWithError("the twins were not marked");
      return;
    }
  }
  state.SetComplexityN(count);
}
BENCHMARK(ExpandGbkSubfolders)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
