// Printing a sheet on the printer given with SetPrinter: margins in twips from the paper's
// edges, the header markup at the top, the footer markup at the bottom, the cells between
// them, page after page, under the job name.

#include "platform/grid/NumberWidth.h"
#include "platform/grid/PrintMarkup.h"
#include "platform/grid/SheetCell.h"
#include "platform/grid/SpreadSheet.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace {

using platform::grid::MarkupLine;

double lineHeight(const MarkupLine& line, QPaintDevice* device, const QFont& base) {
  double height = QFontMetricsF(base, device).lineSpacing();
  for (const auto& part : line.parts)
    for (const auto& run : part) height = std::max(height, QFontMetricsF(run.font, device).lineSpacing());
  return height;
}

double partWidth(const MarkupLine& line, int part, QPaintDevice* device) {
  double width = 0;
  for (const auto& run : line.parts[part]) width += QFontMetricsF(run.font, device).horizontalAdvance(run.text);
  return width;
}

// Draws the lines from top (down) and returns the height they took.
double drawLines(QPainter& painter, const std::vector<MarkupLine>& lines, const QRectF& area, const QFont& base) {
  double y = area.top();
  for (const auto& line : lines) {
    const double height = lineHeight(line, painter.device(), base);
    for (int part = 0; part < 3; ++part) {
      const double width = partWidth(line, part, painter.device());
      double x = part == 0 ? area.left() : part == 1 ? area.center().x() - width / 2 : area.right() - width;
      for (const auto& run : line.parts[part]) {
        painter.setFont(run.font);
        const QFontMetricsF metrics(run.font, painter.device());
        painter.drawText(QPointF(x, y + metrics.ascent()), run.text);
        x += metrics.horizontalAdvance(run.text);
      }
    }
    y += height;
  }
  return y - area.top();
}

double linesHeight(const std::vector<MarkupLine>& lines, QPaintDevice* device, const QFont& base) {
  double height = 0;
  for (const auto& line : lines) height += lineHeight(line, device, base);
  return height;
}

}  // namespace

void CSpreadSheet::drawPicture(QPainter& painter, const QRectF& cellRect, long col, long row) const {
  if (col == 0 || row == 0) return;
  const platform::grid::CellFormat* format = FormatAt(col, row);
  if (!format || format->type != platform::grid::TypePicture || format->picture.isNull()) return;
  // Picture cells print their picture, scaled to the row's height.
  const QSizeF size = QSizeF(format->picture.size()).scaled(cellRect.size(), Qt::KeepAspectRatio);
  const double left = format->pictCenter ? cellRect.left() + (cellRect.width() - size.width()) / 2 : cellRect.left();
  painter.drawPixmap(QRectF(QPointF(left, cellRect.top() + (cellRect.height() - size.height()) / 2), size),
                     format->picture, QRectF(format->picture.rect()));
}

void CSpreadSheet::printSheet() {
  printedPages_ = 0;
  if (!printer_) return;
  if (!print_.jobName.isEmpty()) printer_->setDocName(print_.jobName);
  printer_->setFullPage(true);
  QPainter painter;
  if (!painter.begin(printer_)) return;

  const double dpiX = printer_->logicalDpiX(), dpiY = printer_->logicalDpiY();
  const QRectF paper = printer_->pageRect(QPrinter::DevicePixel);
  const QRectF area(paper.left() + print_.left * dpiX / 1440.0, paper.top() + print_.top * dpiY / 1440.0,
                    paper.width() - (print_.left + print_.right) * dpiX / 1440.0,
                    paper.height() - (print_.top + print_.bottom) * dpiY / 1440.0);
  const QFont base = font();
  const QFontMetricsF cellMetrics(base, printer_);
  const double rowHeight = cellMetrics.lineSpacing() * 1.4;
  const double charWidth = cellMetrics.averageCharWidth();

  // Columns printed: the row-number column when asked, then every shown data column.
  std::vector<long> columns;
  if (print_.rowHeaders && !cols_[0].hidden) columns.push_back(0);
  for (long c = 1; c <= columnCount(); ++c)
    if (!cols_[c].hidden) columns.push_back(c);
  // A printed column is as wide as its stored width, and never narrower than its widest number.
  std::vector<double> widths;
  for (long c : columns) {
    const qreal widest = c == 0 ? 0
                                : widestNumber(c, [&](const platform::grid::CellFormat& format) {
                                    return platform::grid::widestNumberWidth(format, cellMetrics);
                                  });
    widths.push_back(std::max({0.0, cols_[c].width * charWidth, widest > 0 ? widest + 4 : 0.0}));
  }
  long lastRow = rowCount();
  if (print_.useDataMax) {
    while (lastRow > 0) {
      bool any = false;
      for (long c = 1; c <= columnCount() && !any; ++c) {
        const auto* cell = static_cast<const Cell*>(item(static_cast<int>(lastRow - 1), static_cast<int>(c - 1)));
        any = cell && !cell->text().isEmpty();
      }
      if (any) break;
      --lastRow;
    }
  }
  auto textOf = [&](long c, long r) -> QString {
    if (r == 0) return c == 0 ? QString() : horizontalHeaderItem(static_cast<int>(c - 1))->text();
    if (c == 0) return rowLabels_[r].isEmpty() ? QString::number(r) : rowLabels_[r];
    const auto* cell = item(static_cast<int>(r - 1), static_cast<int>(c - 1));
    return cell ? cell->text() : QString();
  };

  long row = 1;
  int page = 0;
  do {
    if (page > 0) printer_->newPage();
    ++page;
    const auto header = platform::grid::parseMarkup(print_.header, page, base);
    const auto footer = platform::grid::parseMarkup(print_.footer, page, base);
    const double top = area.top() + drawLines(painter, header, area, base);
    const double footerHeight = linesHeight(footer, printer_, base);
    drawLines(painter, footer, QRectF(area.left(), area.bottom() - footerHeight, area.width(), footerHeight), base);
    const double bottom = area.bottom() - footerHeight;

    double y = top;
    auto drawRow = [&](long r) {
      double x = area.left();
      painter.setFont(base);
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const long c = columns[i];
        const double width = widths[i];
        const QRectF cellRect(x, y, std::min(width, area.right() - x), rowHeight);
        if (cellRect.width() <= 0) break;
        if (print_.grid) painter.drawRect(cellRect);
        drawPicture(painter, cellRect, c, r);
        painter.drawText(cellRect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, textOf(c, r));
        x += width;
      }
      y += rowHeight;
    };
    if (print_.colHeaders) drawRow(0);
    while (row <= lastRow && y + rowHeight <= bottom) drawRow(row++);
    if (row <= lastRow && y == top + (print_.colHeaders ? rowHeight : 0)) break;  // no room for one row
  } while (row <= lastRow);
  painter.end();
  printedPages_ = page;
}
