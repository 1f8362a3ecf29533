// The code-list library's panes on a code list of 2,000 and 20,000 codes in one layer (each
// code with a description and two attributes), each operation as the user starts it: a
// click on the layer (its code pane filled), the all-code pane, File Print of the layer
// (the print view made and filled up to the print dialog; and made and printed to PDF),
// deleting one code in the middle, and the layer pane of 50 and 500 layers; and 导入 of an older
// code list of 6,000 and 60,000 codes, the conversion the import dialog runs after its OK. Each
// reports its time, the window thread's longest gap and the peak memory (WindowMeter.h).
// Run: build/release/bench/big-lists/kdr_lists_bench

#include "PaneHost.h"
#include "bench/big-lists/WindowMeter.h"
#include "codelist/library/conversion/tests/OlderCodelistText.h"
#include "codelist/library/dialogs/DlgImportCodelist.h"
#include "codelist/library/views/KDRPrintView.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/PrintInfo.h"

#include <QApplication>
#include <QPrinter>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// The panes' test host (PaneHost.h) on a template that takes many layers.
class Panes : public kdrtest::PaneTest {
 public:
  Panes() {
    std::string body = smallTemplate(500, true);
    build(false, body);
  }
  void TestBody() override {}
  using PaneTest::show;
  using PaneTest::manager;
  using PaneTest::codes;
  using PaneTest::allCodes;
  using PaneTest::layers;

  // A code list Roads with one layer L1 of count codes C1 ... (description "Code n" and the
  // template's attributes Date and Time), the layer current.
  void fillCodes(long count) {
    manager->AddCodelist("Roads");
    manager->SetCurrentCodelist("Roads");
    manager->AddLayer("L1");
    manager->SetCurrentLayer("L1");
    for (long i = 1; i <= count; ++i) {
      const std::string code = "C" + std::to_string(i);
      manager->InsertCode(code, "");
      manager->SetCurrentCode(code);
      std::string name = "Code " + std::to_string(i);
      manager->UpdateCurrentCodeName(name);
    }
    manager->SetCurrentLayer("L1");
  }
  // A code list Roads with count layers L1 ...
  void fillLayers(long count) {
    manager->AddCodelist("Roads");
    manager->SetCurrentCodelist("Roads");
    for (long i = 1; i <= count; ++i) manager->AddLayer("L" + std::to_string(i));
  }
};

void LayerClick(benchmark::State& state) {
  Panes panes;
  panes.fillCodes(state.range(0));
  for (auto _ : state) {
    biglists::report(state, biglists::measureOnWindowThread([&] {
      panes.show(*panes.codes);
    }));
    if (panes.codes->Sheet().GetMaxRows() != state.range(0) + 1) state.SkipWithError("rows missing");
  }
  state.SetComplexityN(state.range(0));
}

void AllCodes(benchmark::State& state) {
  Panes panes;
  panes.fillCodes(state.range(0));
  for (auto _ : state) {
    biglists::report(state, biglists::measureOnWindowThread([&] { panes.show(*panes.allCodes); }));
    if (panes.allCodes->Sheet().GetMaxRows() != state.range(0) + 1) state.SkipWithError("rows missing");
  }
  state.SetComplexityN(state.range(0));
}

void PrintLayer(benchmark::State& state) {
  Panes panes;
  panes.fillCodes(state.range(0));
  panes.show(*panes.codes);
  testsupport::TempDir folder;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.path() + "/layer.pdf"));
    platform::ui::PrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bDirect = true;
    bool printed = false;
    biglists::report(state, biglists::measureOnWindowThread([&] { printed = panes.codes->OnPreparePrinting(info); }));
    if (!printed) state.SkipWithError("not printed");
  }
  state.SetComplexityN(state.range(0));
}

// The print view of the layer's code list made and filled, up to the print dialog.
void PrintPreparation(benchmark::State& state) {
  Panes panes;
  panes.fillCodes(state.range(0));
  panes.show(*panes.codes);
  for (auto _ : state) {
    long rows = 0;
    biglists::report(state, biglists::measureOnWindowThread([&] {
      CKDRPrintView print(*panes.manager, panes.codes);
      rows = print.GetSheet().GetMaxRows();
    }));
    state.counters["rows"] = static_cast<double>(rows);
  }
  state.SetComplexityN(state.range(0));
}

void DeleteCode(benchmark::State& state) {
  Panes panes;
  panes.fillCodes(state.range(0));
  panes.show(*panes.codes);
  long next = state.range(0) / 2;
  for (auto _ : state) {
    const std::string code = "C" + std::to_string(next++);
    panes.manager->SetCurrentCode(code);
    panes.manager->DeleteCurrentCode();
    biglists::report(state, biglists::measureOnWindowThread([&] { panes.codes->DeleteCodeItem(code); }));
  }
  state.SetComplexityN(state.range(0));
}

void Layers(benchmark::State& state) {
  Panes panes;
  panes.fillLayers(state.range(0));
  for (auto _ : state) {
    biglists::report(state, biglists::measureOnWindowThread([&] { panes.show(*panes.layers); }));
    if (panes.layers->Sheet().GetMaxRows() < state.range(0)) state.SkipWithError("rows missing");
  }
  state.SetComplexityN(state.range(0));
}

void Import(benchmark::State& state) {
  Panes panes;
  testsupport::TempDir folder;
  const std::string source = folder.path() + "/roads.cde";
  std::ofstream(source, std::ios::binary) << clctest::olderCodelistText(state.range(0));
  for (auto _ : state) {
    CDlgImportCodelist dialog(0, std::string(), nullptr);
    QTimer::singleShot(0, [&] {
      dialog.selectFile(QString::fromStdString(source));
      dialog.accept();
    });
    if (dialog.DoModal() != platform::ui::IDOK) state.SkipWithError("not chosen");
    biglists::report(state, biglists::measureOnWindowThread([&] { dialog.ImportSelectedFile(); }));
    if (dialog.GetImportedPath().empty()) state.SkipWithError("not imported");
  }
  state.SetComplexityN(state.range(0));
}

#define CODES(name) BENCHMARK(name)->Arg(2000)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
CODES(LayerClick);
CODES(AllCodes);
CODES(PrintPreparation);
CODES(PrintLayer);
CODES(DeleteCode);
BENCHMARK(Import)->Arg(6000)->Arg(60000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Layers)->Arg(50)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
