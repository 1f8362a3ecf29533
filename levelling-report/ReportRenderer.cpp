/*
 * Turns a filled report into pages and draws them on any painter. The constructor does the whole
 * layout once, giving every item a page, a top and a height; drawing afterwards only reads that
 * layout. The screen image and the printer both go through draw and differ only in how they scale
 * the painter from layout units to their own pixels, so page breaks are the same on both. The PDF
 * functions set up a printer for a file and follow the printing path.
 */
#include "levelling-report/ReportRenderer.h"

#include "levelling-report/core/ReportTemplate.h"
#include "platform/ui/PrintJob.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace quenta {
namespace {

// About 47.24 units a millimetre. A4 landscape less its margins is 277 x 190 mm, or roughly 13087
// x 8976 units.
constexpr double kUnitsPerMm = ReportPages::kUnitsPerInch / 25.4;
constexpr double kMarginMm = 10.0;

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Fonts sized in layout units, so that a page looks alike on every device.
QFont reportFont(double points, bool bold) {
  QFont font(QStringLiteral("WenQuanYi Zen Hei"));
  // A pixel size is taken as it is in layout units, while a point size would be scaled again by
  // the device's resolution. 9 points become 150 units, 14 points 233.
  font.setPixelSize(static_cast<int>(std::lround(points / 72.0 * ReportPages::kUnitsPerInch)));
  font.setBold(bold);
  return font;
}
// Built on first use, because a QFont needs the application object to exist already.
const QFont& titleFont() {
  static const QFont font = reportFont(14, true);
  return font;
}
const QFont& bodyFont() {
  static const QFont font = reportFont(9, false);
  return font;
}

}  // namespace

QPageLayout ReportPages::pageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

// Places everything from top to bottom, with y as the next free position on the last page.
ReportPages::ReportPages(const Report& report) : report_(report) {
  const QRectF paint = pageLayout().paintRect(QPageLayout::Millimeter);
  paintSize_ = QSizeF(paint.width() * kUnitsPerMm, paint.height() * kUnitsPerMm);
  const ReportTemplate& layout = report.layout();

  // Column widths, narrowed together when they exceed the page.
  double total = 0.0;
  for (const auto& column : layout.columns) {
    columnWidths_.push_back(column.widthMm * kUnitsPerMm);
    total += columnWidths_.back();
  }
  // One factor narrows all columns, so their proportions stay. Columns of 300 mm together on 277
  // mm are multiplied by about 0.923, and one of 30 mm becomes 27.7 mm.
  if (total > paintSize_.width())
    for (double& width : columnWidths_) width *= paintSize_.width() / total;

  const double bodyHeight = QFontMetricsF(bodyFont()).height();
  const double lineHeight = bodyHeight * 1.4;
  const double rowHeight = bodyHeight * 1.5;
  double y = 0.0;
  // There is at least one page from the start, so count() is never 0, even for an empty report.
  pages_.emplace_back();
  // Room for height below the current line, else a new page; true when a page began.
  auto ensure = [&](double height) {
    // At the top of a page nothing is gained by starting another, so an item taller than the page
    // is placed there anyway and no blank page is left before it.
    if (y + height <= paintSize_.height() || y == 0.0) return false;
    pages_.emplace_back();
    y = 0.0;
    return true;
  };
  auto place = [&](Item item) {
    ensure(item.height);
    item.top = y;
    y += item.height;
    pages_.back().push_back(std::move(item));
  };
  if (!layout.title.empty())
    place({Item::Kind::Title, 0, QFontMetricsF(titleFont()).height() * 1.4, text(layout.title)});
  for (const auto& header : layout.header) place({Item::Kind::Text, 0, lineHeight, text(report.fill(header))});
  y += bodyHeight * 0.5;

  // Keeps the heading together with the first row: without room for both, the table starts on a
  // new page.
  ensure(2 * rowHeight);
  place({Item::Kind::Heading, 0, rowHeight, {}});
  for (std::size_t row = 0; row < report.rows().size(); ++row) {
    // The break is made here and not left to place(), which would start the page without telling,
    // and the heading would be missing from it.
    if (ensure(rowHeight)) place({Item::Kind::Heading, 0, rowHeight, {}});
    place({Item::Kind::Row, 0, rowHeight, {}, row});
  }
  y += bodyHeight * 0.5;
  for (const auto& footer : layout.footer) place({Item::Kind::Text, 0, lineHeight, text(report.fill(footer))});
}

void ReportPages::draw(QPainter& painter, int page) const {
  if (page < 0 || page >= count()) return;
  const ReportTemplate& layout = report_.layout();
  painter.save();
  // The pen is 0.2 mm wide in layout units, about 9.4, so lines scale with the page.
  painter.setPen(QPen(Qt::black, 0.2 * kUnitsPerMm));
  auto drawCells = [&](const Item& item, auto cellText) {
    painter.setFont(bodyFont());
    double x = 0.0;
    for (std::size_t i = 0; i < columnWidths_.size(); ++i) {
      const QRectF cell(x, item.top, columnWidths_[i], item.height);
      painter.drawRect(cell);
      painter.drawText(cell, Qt::AlignCenter, cellText(i));
      x += columnWidths_[i];
    }
  };
  for (const Item& item : pages_[static_cast<std::size_t>(page)]) {
    const QRectF line(0.0, item.top, paintSize_.width(), item.height);
    switch (item.kind) {
      case Item::Kind::Title:
        painter.setFont(titleFont());
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, item.text);
        break;
      case Item::Kind::Text:
        painter.setFont(bodyFont());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, item.text);
        break;
      case Item::Kind::Heading:
        drawCells(item, [&](std::size_t i) { return text(layout.columns[i].heading); });
        break;
      case Item::Kind::Row: {
        const auto& row = report_.rows()[item.row];
        drawCells(item, [&](std::size_t i) {
          const auto found = row.find(layout.columns[i].field);
          // A field the row lacks leaves an empty cell; its frame is still drawn.
          return found == row.end() ? QString() : text(found->second);
        });
        break;
      }
    }
  }
  painter.restore();
}

QImage ReportPages::image(int page, double pixelsPerMm) const {
  const QSizeF paper = pageLayout().fullRect(QPageLayout::Millimeter).size();
  // The sheet covers the whole paper, margins included: at 96 pixels an inch it is 1123 x 794
  // pixels.
  QImage sheet(static_cast<int>(std::lround(paper.width() * pixelsPerMm)),
               static_cast<int>(std::lround(paper.height() * pixelsPerMm)), QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The margin is given in pixels and so must be applied before the scale. After both calls the
  // origin is the printable area's corner, as draw expects.
  painter.translate(kMarginMm * pixelsPerMm, kMarginMm * pixelsPerMm);
  painter.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);
  draw(painter, page);
  return sheet;
}

platform::ui::PrintResult printReport(const ReportPages& pages, QPrinter& printer, int first, int last,
                                      platform::ui::PrintStatusDialog* status) {
  // Clamping can leave first above last, as with pages 7 to 9 of a report of 5; the loop then
  // draws nothing.
  first = std::max(first, 1);
  last = std::min(last, pages.count());
  // Set before the job begins, since a printer's page layout cannot be changed once painting has
  // started.
  printer.setPageLayout(ReportPages::pageLayout());
  platform::ui::PrintJob job(printer, status);
  QPainter painter;
  if (!job.begin(painter)) return job.result();
  // At 600 dpi the scale is 0.5. No margin is added as in image(), because a printer's painter
  // already starts at the printable area.
  const double scale = printer.resolution() / ReportPages::kUnitsPerInch;
  for (int page = first; page <= last; ++page) {
    if (!job.goOn(page) || !job.startPage(page)) break;
    painter.save();
    // Scaled inside save and restore for each page, so the factor does not build up from page to
    // page.
    painter.scale(scale, scale);
    pages.draw(painter, page - 1);
    painter.restore();
  }
  // Reached after an early break too, so the job is closed and its result returned in either case.
  return job.finish(painter);
}

platform::ui::PrintResult printReportToPdf(const ReportPages& pages, const QString& pdfPath, int first, int last,
                                           platform::ui::PrintStatusDialog* status) {
  QPrinter printer(QPrinter::HighResolution);
  platform::ui::setPdfFile(printer, pdfPath);
  return printReport(pages, printer, first, last, status);
}

bool renderReportToPdf(const Report& report, const QString& pdfPath, QString* error) {
  const ReportPages pages(report);
  const platform::ui::PrintResult result = printReportToPdf(pages, pdfPath, 1, pages.count());
  if (!result.ok && error) *error = QString::fromStdString(result.error);
  return result.ok;
}

}  // namespace quenta
