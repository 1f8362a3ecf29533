#pragma once
// The report viewer of the report dialog: empty until a report is given, then one page at a
// time with its commands on a tool bar, in the context menu (right click) and on keys:
// print (Ctrl+P; the print dialog offers a printer or a PDF file and a page range), export
// to a PDF file, first, previous (Page Up), next (Page Down) and last page, zoom in and out
// (Ctrl+wheel, Ctrl++, Ctrl+-). A print or export shows the page being printed and can be
// cancelled.

#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;

namespace quenta {

class Report;
class ReportPages;

class CReportViewer : public QWidget {
  Q_OBJECT

 public:
  enum Command { kPrint, kExportPdf, kFirstPage, kPreviousPage, kNextPage, kLastPage, kZoomIn, kZoomOut, kCommandCount };
  // The zoom steps, in percent.
  static constexpr std::array<int, 9> kZoomSteps = {25, 50, 75, 100, 125, 150, 200, 300, 400};

  explicit CReportViewer(QWidget* parent = nullptr);
  ~CReportViewer() override;

  // The report shown (not owned; nullptr empties the viewer).
  void SetReportSource(const Report* report);
  // Lays the report out and shows its first page.
  void ViewReport();
  // The folder of the level measurement file the report is made of: its PDF starts there.
  void SetDataFolder(const std::filesystem::path& folder) { dataFolder_ = folder; }
  // Pages of the report; 0 for an empty viewer.
  int PageCount() const;
  // The page shown, from 1; 0 for an empty viewer.
  int CurrentPage() const { return PageCount() > 0 ? page_ + 1 : 0; }
  int ZoomPercent() const { return kZoomSteps[zoom_]; }
  QAction* Action(Command command) const { return actions_[command]; }
  QToolBar* ToolBar() const { return toolBar_; }
  // The widget the page is drawn in.
  QWidget* PageWidget() const;

  void ShowPage(int page);  // from 1, clamped
  void ZoomBy(int steps);
  void OnPrint();
  void OnExportPdf();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showCurrentPage();
  // Prints pages first to last on printer with the printing-status dialog up; a failure is
  // shown.
  void printWhole(QPrinter& printer, int first, int last);
  void updateCommands();

  const Report* report_ = nullptr;
  std::filesystem::path dataFolder_;
  std::unique_ptr<ReportPages> pages_;
  int page_ = 0;
  std::size_t zoom_ = 3;  // 100 %
  std::array<QAction*, kCommandCount> actions_{};
  QToolBar* toolBar_;
  QLabel* pageLabel_;
  QLabel* zoomLabel_;
  QScrollArea* scroll_;
  QLabel* sheet_;
};

}  // namespace quenta
