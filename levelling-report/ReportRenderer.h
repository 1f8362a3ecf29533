#pragma once
// Drawing a report on pages: the title, the header lines with their parameter values, the
// station table (its heading repeated on every page) and the footer lines. The report is laid
// out once on A4 landscape paper in device-independent units; any page is then drawn alone,
// on the viewer's screen image, a printer or a PDF file, so a route of any length is shown
// page by page without drawing the others.

#include "platform/ui/Printing.h"

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <vector>

class QImage;
class QPainter;
class QPrinter;

namespace quenta {

class Report;

class ReportPages {
 public:
  // Layout units per inch: the units are those of a 1200 dpi printer.
  static constexpr double kUnitsPerInch = 1200.0;

  // report must outlive the pages.
  explicit ReportPages(const Report& report);

  int count() const { return static_cast<int>(pages_.size()); }
  // A4 landscape with 10 mm margins.
  static QPageLayout pageLayout();
  // The printable area of a page, in layout units.
  QSizeF paintSize() const { return paintSize_; }
  // Draws page (from 0) with the painter's coordinates in layout units, the origin at the
  // printable area's top left corner.
  void draw(QPainter& painter, int page) const;
  // Page (from 0) as a white sheet of the whole paper, pixelsPerMm pixels a millimetre.
  QImage image(int page, double pixelsPerMm) const;

 private:
  struct Item {
    enum class Kind { Title, Text, Heading, Row } kind;
    double top = 0.0;
    double height = 0.0;
    QString text;      // Title and Text
    std::size_t row = 0;  // Row
  };
  using Page = std::vector<Item>;

  const Report& report_;
  QSizeF paintSize_;
  std::vector<double> columnWidths_;
  std::vector<Page> pages_;
};

// Prints the pages first to last (from 1, clamped to the report's) on printer, which is set
// up already (printer or file), as every print of the suite runs (platform/ui's PrintJob):
// with status, the window's events are served and the page shown before each page, and
// Cancel there aborts the job. A PDF file replaces the file named only when the job is
// whole: an old file stays as it was, and nothing is left, after a failure or a Cancel; a
// FIFO or folder is refused unopened.
platform::ui::PrintResult printReport(const ReportPages& pages, QPrinter& printer, int first, int last,
                                      platform::ui::PrintStatusDialog* status = nullptr);
// printReport into a PDF file at pdfPath.
platform::ui::PrintResult printReportToPdf(const ReportPages& pages, const QString& pdfPath, int first, int last,
                                           platform::ui::PrintStatusDialog* status = nullptr);
bool renderReportToPdf(const Report& report, const QString& pdfPath, QString* error = nullptr);

}  // namespace quenta
