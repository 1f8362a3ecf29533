// The road alignment editor's "=>" on 2,001 and 20,001 intersection points (a zigzag of
// curves with transition curves), which computes some 8,000 and 80,000 main points and shows
// them; and both tables then printed into a PDF as File Print runs it once its dialog is
// answered (the printing-status window up, the other windows' input held). Reports the
// time, the window thread's longest gap and the peak memory (WindowMeter.h).
// Run: build/release/bench/big-lists/halvo_lists_bench

#include "bench/big-lists/WindowMeter.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/Printing.h"
#include "road-alignment/app/FixPtView.h"
#include "road-alignment/app/HalvoIds.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QPrinter>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// count intersection points 400 m apart along X, every other one 100 m aside, the inner ones
// with a circle of 300 m and transition curves of 40 m.
std::string zigzag(const std::string& folder, long count) {
  const std::string path = folder + "/zigzag" + std::to_string(count) + ".ipt";
  std::ofstream out(path, std::ios::binary);
  for (long i = 0; i < count; ++i) {
    const bool inner = i > 0 && i + 1 < count;
    char line[160];
    std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f,%s,%s,%s,%s\r\n", i * 412.311, i * 400.0, (i % 2) * 100.0,
                  inner ? "28.0418" : "0", inner ? (i % 2 ? "-300" : "300") : "0", inner ? "40" : "0",
                  inner ? "40" : "0");
    out << line;
  }
  return path;
}

// Opens path into the intersection-point table through the view's file dialog.
void open(halvo::CFixPtView& view, const std::string& path) {
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<platform::ui::FileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    dialog->setFileName(path);
    dialog->accept();
  });
  answer.start(5);
  view.OnOpen(halvo::TableKind::IntersectionPoints);
}

// The editor shown with count intersection points opened from file; false when they were not.
bool showOpened(halvo::CFixPtView& view, const std::string& file, long count) {
  view.OnInitialUpdate();
  view.resize(1000, 600);
  view.show();
  open(view, file);
  QApplication::processEvents();
  return view.rows(halvo::TableKind::IntersectionPoints).size() == static_cast<std::size_t>(count);
}

void Compute(benchmark::State& state) {
  testsupport::TempDir folder;
  platform::prompt::ScriptedPrompt prompt;
  const std::string file = zigzag(folder.path(), state.range(0));
  for (auto _ : state) {
    halvo::CFixPtView view;
    if (!showOpened(view, file, state.range(0))) {
      state.SkipWithError("not opened");
      return;
    }
    biglists::report(state, biglists::measureOnWindowThread([&] { view.OnCompute(); }));
    if (view.rows(halvo::TableKind::MainPoints).size() < static_cast<std::size_t>(state.range(0)))
      state.SkipWithError("no main points");
    state.counters["main_points"] = static_cast<double>(view.rows(halvo::TableKind::MainPoints).size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(Compute)->Arg(2001)->Arg(20001)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintToPdf(benchmark::State& state) {
  testsupport::TempDir folder;
  platform::prompt::ScriptedPrompt prompt;
  const std::string file = zigzag(folder.path(), state.range(0));
  for (auto _ : state) {
    halvo::CFixPtView view;
    if (!showOpened(view, file, state.range(0))) {
      state.SkipWithError("not opened");
      return;
    }
    view.OnCompute();
    QPrinter printer(QPrinter::HighResolution);
    platform::ui::setPdfFile(printer, QString::fromStdString(folder.path() + "/tables.pdf"));
    platform::ui::PrintResult printed;
    biglists::report(state, biglists::measureOnWindowThread([&] {
      platform::ui::ShownPrintStatus status(printer, QStringLiteral("zigzag"));
      printed = platform::ui::printView(view, printer, false, &status.dialog());
    }));
    if (!printed.ok || printed.pages == 0) state.SkipWithError("not printed");
    state.counters["pages"] = printed.pages;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(PrintToPdf)->Arg(2001)->Arg(20001)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
