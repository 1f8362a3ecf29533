#include "levelling-report/ReportRenderer.h"

#include "levelling-report/core/ReportTemplate.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace quenta {
namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

class PageWriter {
 public:
  PageWriter(QPainter& painter, QPrinter& printer) : painter_(painter), printer_(printer) {
    page_ = printer.pageLayout().paintRectPixels(printer.resolution());
    page_.moveTo(0, 0);
    dotsPerMm_ = printer.resolution() / 25.4;
    y_ = page_.top();
  }

  double dotsPerMm() const { return dotsPerMm_; }
  const QRectF& page() const { return page_; }

  // Room for height below the current line, else a new page; true when a page began.
  bool ensure(double height) {
    if (y_ + height <= page_.bottom() || y_ == page_.top()) return false;
    printer_.newPage();
    y_ = page_.top();
    return true;
  }

  void line(const QString& content, const QFont& font, Qt::Alignment alignment = Qt::AlignLeft) {
    painter_.setFont(font);
    const double height = QFontMetricsF(font, &printer_).height() * 1.4;
    ensure(height);
    painter_.drawText(QRectF(page_.left(), y_, page_.width(), height), alignment | Qt::AlignVCenter, content);
    y_ += height;
  }

  double y() const { return y_; }
  void advance(double height) { y_ += height; }

 private:
  QPainter& painter_;
  QPrinter& printer_;
  QRectF page_;
  double dotsPerMm_ = 1.0;
  double y_ = 0.0;
};

void drawRow(QPainter& painter, const std::vector<double>& widths, double left, double top, double height,
             const std::vector<QString>& cells) {
  double x = left;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const QRectF cell(x, top, widths[i], height);
    painter.drawRect(cell);
    painter.drawText(cell, Qt::AlignCenter, cells[i]);
    x += widths[i];
  }
}

}  // namespace

void renderReport(const Report& report, QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&printer)) return;
  PageWriter writer(painter, printer);
  const ReportTemplate& layout = report.layout();

  QFont titleFont(QStringLiteral("WenQuanYi Zen Hei"), 14, QFont::Bold);
  QFont bodyFont(QStringLiteral("WenQuanYi Zen Hei"), 9);
  if (!layout.title.empty()) writer.line(text(layout.title), titleFont, Qt::AlignHCenter);
  for (const auto& header : layout.header) writer.line(text(report.fill(header)), bodyFont);
  writer.advance(QFontMetricsF(bodyFont, &printer).height() * 0.5);

  // Column widths in millimetres, narrowed together when they exceed the page.
  std::vector<double> widths;
  double total = 0.0;
  for (const auto& column : layout.columns) {
    widths.push_back(column.widthMm * writer.dotsPerMm());
    total += widths.back();
  }
  if (total > writer.page().width())
    for (double& width : widths) width *= writer.page().width() / total;

  painter.setFont(bodyFont);
  const double rowHeight = QFontMetricsF(bodyFont, &printer).height() * 1.5;
  std::vector<QString> headings;
  for (const auto& column : layout.columns) headings.push_back(text(column.heading));
  writer.ensure(2 * rowHeight);
  drawRow(painter, widths, writer.page().left(), writer.y(), rowHeight, headings);
  writer.advance(rowHeight);
  for (const auto& row : report.rows()) {
    if (writer.ensure(rowHeight)) {
      drawRow(painter, widths, writer.page().left(), writer.y(), rowHeight, headings);
      writer.advance(rowHeight);
    }
    std::vector<QString> cells;
    for (const auto& column : layout.columns) {
      const auto found = row.find(column.field);
      cells.push_back(found == row.end() ? QString() : text(found->second));
    }
    drawRow(painter, widths, writer.page().left(), writer.y(), rowHeight, cells);
    writer.advance(rowHeight);
  }
  writer.advance(QFontMetricsF(bodyFont, &printer).height() * 0.5);
  for (const auto& footer : layout.footer) writer.line(text(report.fill(footer)), bodyFont);
  painter.end();
}

bool renderReportToPdf(const Report& report, const QString& pdfPath, QString* error) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdfPath);
  renderReport(report, printer);
  if (!QFileInfo(pdfPath).isFile() || QFileInfo(pdfPath).size() == 0) {
    if (error) *error = pdfPath + QStringLiteral(": the PDF file could not be written");
    return false;
  }
  return true;
}

}  // namespace quenta
