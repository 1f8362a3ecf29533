// The levelling report tool's data list of 10,000 and 100,000 observation rows: Ctrl+A, then
// 删除数据行 answered 是. Reports the time, the window thread's longest gap and the peak
// memory (WindowMeter.h).
// Run: build/release/bench/big-lists/quenta_lists_bench

#include "bench/big-lists/WindowMeter.h"
#include "levelling-report/QuentaDlg.h"
#include "platform/prompt/ScriptedPrompt.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

void DeleteAllRows(benchmark::State& state) {
  platform::prompt::ScriptedPrompt prompt;
  for (auto _ : state) {
    quenta::CQuentaDlg dialog;
    dialog.Create(quenta::CQuentaDlg::kTemplate);
    dialog.show();
    QTreeWidget* list = dialog.DataList();
    QList<QTreeWidgetItem*> rows;
    for (long i = 0; i < state.range(0); ++i)
      rows.append(new QTreeWidgetItem({QStringLiteral("A%1 B 1.23456 30.00 0 0").arg(i)}));
    list->addTopLevelItems(rows);
    QApplication::processEvents();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    prompt.queue(platform::prompt::Answer::Yes);
    biglists::report(state, biglists::measureOnWindowThread([&] { dialog.OnDeleteRows(); }));
    if (list->topLevelItemCount() != 0) state.SkipWithError("rows left");
    dialog.close();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(DeleteAllRows)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
