// The coordinate editor's grid on lists of 10,000 and 100,000 points, each operation as the
// user starts it: Ctrl+C of every row, Ctrl+V of as many lines into a new list, a click on
// the heading "X" and on "Code", Delete Selected Rows of every row, opening a Tesk file and an
// Ivra file whose points carry attributes, Save As into a Tesk file, the print preview's pages
// and its overview of all pages, and the user-ASCII import wizard's preview of as many lines
// (shown, then split at a new delimiter). Each reports its time, the
// window thread's longest gap and the peak memory (WindowMeter.h).
// Run: build/release/bench/big-lists/mirel_lists_bench

#include "bench/big-lists/WindowMeter.h"
#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/points/TeskWriter.h"
#include "coordinate-editor/program/MirelDoc.h"
#include "coordinate-editor/program/ListWizardView.h"
#include "coordinate-editor/program/MirelView.h"
#include "coordinate-editor/program/PointFileWork.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/Printing.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QPrinter>
#include <QTableWidgetSelectionRange>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace {

using mirel::PointRecord;

// Points P1 ... with coordinates on a 10 cm raster of a small area (many equal X and Y),
// heights, and one of a few codes.
std::vector<PointRecord> points(long count) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> raster(0, 2000);
  const char* codes[] = {"wall", "Tree", "tree", "kerb", "", "lamp"};
  std::vector<PointRecord> list;
  list.reserve(static_cast<std::size_t>(count));
  for (long i = 1; i <= count; ++i) {
    PointRecord p{};
    mirel::setFieldText(p.pointNumber, "P" + std::to_string(i));
    mirel::setFieldText(p.code, codes[i % 6]);
    p.x = 5000 + raster(random) / 10.0;
    p.y = 3000 + raster(random) / 10.0;
    p.h = 100 + raster(random) / 100.0;
    p.state = mirel::kStatePositionHeight;
    list.push_back(p);
  }
  return list;
}

class Host : public mirel::PointFileHost {
 public:
  std::string saveAs;
  int openKind() override { return mirel::kKindNone; }
  std::optional<mirel::SaveAsChoice> runSaveAsDialog(const mirel::SaveAsRequest&) override {
    return mirel::SaveAsChoice{saveAs, 1};
  }
  bool importUserAscii(mirel::CMirelPointFile&, const std::string&) override { return false; }
  bool exportAscii(mirel::CMirelPointFile&, const std::string&) override { return false; }
  void begin() override {}
  void end() override {}
  // Long reads and writes as the program runs them.
  bool runLong(const std::string& label, const std::function<void(mirel::WorkSteps&)>& work) override {
    return mirel::RunPointFileWork(label, work);
  }
};

// A document and its grid view as the program makes them; with points, as an opened file
// leaves them.
struct Window {
  Host host;
  std::unique_ptr<CMirelView> view;
  std::unique_ptr<CMirelDoc> document;

  explicit Window(const std::vector<PointRecord>& list) {
    platform::registry::setProfileName("Mirel");
    platform::registry::setRegistryKey("Terrak\\Gradia");
    platform::strings::setCurrentModule("Mirel");
    document = std::make_unique<CMirelDoc>(&host);
    document->OnNewDocument();
    document->GetPoints() = list;
    view = std::make_unique<CMirelView>();
    document->AddView(view.get());
    view->OnInitialUpdate();
    view->resize(900, 600);
    view->show();
    QApplication::processEvents();
  }
  ~Window() { view->hide(); }
  void selectAllRows() {
    CSpreadSheet& grid = view->Grid();
    grid.clearSelection();
    grid.setRangeSelected(QTableWidgetSelectionRange(0, 0, static_cast<int>(grid.GetMaxRows() - 1),
                                                     static_cast<int>(grid.GetMaxCols() - 1)),
                          true);
  }
};

void Copy(benchmark::State& state) {
  Window window(points(state.range(0)));
  for (auto _ : state) {
    window.selectAllRows();
    biglists::report(state, biglists::measureOnWindowThread([&] { window.view->OnEditCopy(); }));
  }
  state.SetComplexityN(state.range(0));
}

void Paste(benchmark::State& state) {
  {
    Window source(points(state.range(0)));
    source.selectAllRows();
    source.view->OnEditCopy();
  }
  for (auto _ : state) {
    Window window({});
    window.view->Grid().SetCol(1);
    window.view->Grid().SetRow(1);
    window.view->Grid().SetAction(platform::grid::ActionActiveCell);
    biglists::report(state, biglists::measureOnWindowThread([&] { window.view->OnEditPaste(); }));
    if (window.document->GetPoints().size() < static_cast<std::size_t>(state.range(0))) state.SkipWithError("rows missing");
  }
  state.SetComplexityN(state.range(0));
}

void Sort(benchmark::State& state, long column) {
  Window window(points(state.range(0)));
  for (auto _ : state)
    biglists::report(state, biglists::measureOnWindowThread([&] { window.view->OnGridClick(column, 0); }));
  state.SetComplexityN(state.range(0));
}
void SortX(benchmark::State& state) { Sort(state, 2); }
void SortCode(benchmark::State& state) { Sort(state, 5); }

void DeleteAllRows(benchmark::State& state) {
  for (auto _ : state) {
    Window window(points(state.range(0)));
    window.selectAllRows();
    biglists::report(state, biglists::measureOnWindowThread([&] { window.view->OnDeleteSelectedRows(); }));
    if (window.document->GetPoints().size() != 1) state.SkipWithError("rows left");
  }
  state.SetComplexityN(state.range(0));
}

void OpenTesk(benchmark::State& state) {
  testsupport::TempDir folder;
  const std::string file = folder.path() + "/points.tesk";
  {
    mirel::PointFileContents contents;
    contents.m_points = points(state.range(0));
    mirel::TeskWriter(contents).WriteTeskFile(file, 3);
  }
  for (auto _ : state) {
    Host host;
    std::unique_ptr<CMirelDoc> document;
    std::unique_ptr<CMirelView> view;
    biglists::report(state, biglists::measureOnWindowThread([&] {
      document = std::make_unique<CMirelDoc>(&host);
      if (!document->OnOpenDocument(file)) return;
      view = std::make_unique<CMirelView>();
      document->AddView(view.get());
      view->OnInitialUpdate();
      view->resize(900, 600);
      view->show();
      QApplication::processEvents();
    }));
    if (!view || document->GetPoints().size() < static_cast<std::size_t>(state.range(0)))
      state.SkipWithError("not opened");
    if (view) view->hide();
  }
  state.SetComplexityN(state.range(0));
}

// An Ivra file as the editor writes it: each point with its information records "Info 1" to
// "Info 8", each of which names its point by number.
void OpenIvra(benchmark::State& state) {
  testsupport::TempDir folder;
  const std::string file = folder.path() + "/points.ivr";
  {
    platform::prompt::ScriptedPrompt prompt;
    Host host;
    mirel::CMirelPointFile contents(&host);
    contents.m_points = points(state.range(0));
    for (PointRecord& p : contents.m_points)
      for (int a = 0; a < mirel::kAttributeCount; ++a)
        mirel::setFieldText(p.attributes[a], "A" + std::to_string(a + 1) + std::string(mirel::fieldText(p.pointNumber)));
    if (contents.ExportIvra(file) != 1) state.SkipWithError("not written");
  }
  for (auto _ : state) {
    Host host;
    std::unique_ptr<CMirelDoc> document;
    std::unique_ptr<CMirelView> view;
    biglists::report(state, biglists::measureOnWindowThread([&] {
      document = std::make_unique<CMirelDoc>(&host);
      if (!document->OnOpenDocument(file)) return;
      view = std::make_unique<CMirelView>();
      document->AddView(view.get());
      view->OnInitialUpdate();
      view->resize(900, 600);
      view->show();
      QApplication::processEvents();
    }));
    if (!view || document->GetPoints().size() < static_cast<std::size_t>(state.range(0)) ||
        mirel::fieldText(document->GetPoints().front().attributes[7]).empty())
      state.SkipWithError("not opened with its attributes");
    if (view) view->hide();
  }
  state.SetComplexityN(state.range(0));
}

void SaveAs(benchmark::State& state) {
  testsupport::TempDir folder;
  platform::prompt::ScriptedPrompt prompt;
  Window window(points(state.range(0)));
  window.host.saveAs = folder.path() + "/saved.tesk";
  for (auto _ : state) {
    bool saved = false;
    biglists::report(state, biglists::measureOnWindowThread([&] { saved = window.view->SavePoints(true); }));
    if (!saved) state.SkipWithError("not saved");
  }
  state.SetComplexityN(state.range(0));
}

void Preview(benchmark::State& state) {
  Window window(points(state.range(0)));
  for (auto _ : state) {
    // File Preview as the menu starts it, until its window shows the pages (then closed).
    int pages = 0;
    QTimer close;
    close.setInterval(5);
    QObject::connect(&close, &QTimer::timeout, [&] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (!preview || !preview->isVisible()) return;
      if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) pages = widget->pageCount();
      preview->close();
    });
    close.start();
    biglists::report(state, biglists::measureOnWindowThread([&] { platform::ui::previewView(*window.view, window.view.get()); }));
    if (pages < 2) state.SkipWithError("no pages");
  }
  state.SetComplexityN(state.range(0));
}

// The preview's "Show overview of all pages" as the user clicks it once the preview shows its
// pages, until every page has been drawn in the overview (then the preview closed).
void PreviewAllPages(benchmark::State& state) {
  Window window(points(state.range(0)));
  for (auto _ : state) {
    int pages = 0;
    bool drawn = false;
    QTimer steps;
    steps.setInterval(5);
    QObject::connect(&steps, &QTimer::timeout, [&] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (!preview || !preview->isVisible()) return;
      steps.stop();
      auto* widget = preview->findChild<QPrintPreviewWidget*>();
      pages = widget->pageCount();
      const QString overview = QCoreApplication::translate("QPrintPreviewDialog", "Show overview of all pages");
      for (QAction* action : preview->findChildren<QAction*>())
        if (action->text() == overview) {
          biglists::report(state, biglists::measureOnWindowThread([&] {
            action->trigger();
            // The overview is drawn once every page shows in it and the view has painted.
            auto* view = widget->findChild<QGraphicsView*>();
            while (!drawn) {
              const QList<QGraphicsItem*> items = view->scene()->items();
              drawn = widget->viewMode() == QPrintPreviewWidget::AllPagesView &&
                      std::all_of(items.begin(), items.end(), [](QGraphicsItem* item) { return item->isVisible(); });
              biglists::serveEvents(20);
            }
          }));
          break;
        }
      preview->close();
    });
    steps.start();
    platform::ui::previewView(*window.view, window.view.get());
    if (pages < 2 || !drawn) state.SkipWithError("no overview of the pages");
  }
  state.SetComplexityN(state.range(0));
}

// The wizard's preview of range(0) lines of a point file ("P1;5000.100000;3000.200000;...;wall"):
// range(1) 0 the lines shown as they are (the wizard opened), 1 split at ';' (a delimiter
// ticked).
void WizardPreview(benchmark::State& state) {
  std::vector<std::string> lines;
  for (const PointRecord& point : points(state.range(0)))
    lines.push_back(std::string(mirel::fieldText(point.pointNumber)) + ";" + std::to_string(point.x) + ";" +
                    std::to_string(point.y) + ";" + std::to_string(point.h) + ";" + std::string(mirel::fieldText(point.code)));
  CListWizardView view;
  view.resize(800, 500);
  view.show();
  QApplication::processEvents();
  if (state.range(1) != 0) view.SetLines(lines);
  for (auto _ : state) {
    biglists::report(state, biglists::measureOnWindowThread([&] {
      if (state.range(1) == 0)
        view.SetLines(lines);
      else
        view.SplitLines(";", lines, false);
      QApplication::processEvents();
    }));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(WizardPreview)
    ->ArgNames({"lines", "split"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

#define LISTS(name) BENCHMARK(name)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
LISTS(Copy);
LISTS(Paste);
LISTS(SortX);
LISTS(SortCode);
LISTS(DeleteAllRows);
LISTS(OpenTesk);
LISTS(OpenIvra);
LISTS(SaveAs);
LISTS(Preview);
LISTS(PreviewAllPages);

}  // namespace
