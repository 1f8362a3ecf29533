// Printing a sheet on the printer given with SetPrinter: margins in twips from the paper's
// edges, the header markup at the top, the footer markup at the bottom, the cells between
// them, page after page, under the job name. No column is lost at the paper's edge: a sheet
// somewhat too wide is printed smaller to fit the width, a wider one goes on further pages
// across as spreadsheet programs print it (the pages of one block of rows across first, each
// with the row numbers, when printed, and the headings, then the next block). The job runs as
// platform/ui's print runs one (PrintJob.h): its status dialog up, the window's events served
// before each page, Cancel aborting it, a PDF file replaced only when whole.

#include "platform/grid/NumberWidth.h"
#include "platform/grid/PrintMarkup.h"
#include "platform/grid/SheetModel.h"
#include "platform/grid/SpreadSheet.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/PrintStatusDialog.h"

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

// The data columns (indices into the printed columns) that share each page across: as many
// as fit room side by side, at least one.
std::vector<std::vector<std::size_t>> pagesAcross(const std::vector<double>& widths, std::size_t first, double room) {
  std::vector<std::vector<std::size_t>> pages;
  double used = 0;
  for (std::size_t i = first; i < widths.size(); ++i) {
    if (pages.empty() || (used + widths[i] > room && !pages.back().empty())) {
      pages.emplace_back();
      used = 0;
    }
    pages.back().push_back(i);
    used += widths[i];
  }
  if (pages.empty()) pages.emplace_back();
  return pages;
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
  printError_.clear();
  if (!printer_) return;
  if (!print_.jobName.isEmpty()) printer_->setDocName(print_.jobName);
  printer_->setFullPage(true);
  platform::ui::ShownPrintStatus status(*printer_, print_.jobName);
  platform::ui::PrintJob job(*printer_, &status.dialog());
  QPainter painter;
  if (!job.begin(painter)) {
    printError_ = job.result().error;
    return;
  }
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
      for (long c = 1; c <= columnCount() && !any; ++c) any = model_->hasText(c, lastRow);
      if (any) break;
      --lastRow;
    }
  }
  auto textOf = [&](long c, long r) -> QString {
    if (r == 0) return c == 0 ? QString() : model_->heading(c);
    if (c == 0) return model_->rowLabel(r);
    return cellText(c, r);
  };

  // Columns after the last one with something to print would only give empty pages.
  auto holdsSomething = [&](long c) {
    for (long r = print_.colHeaders ? 0 : 1; r <= lastRow; ++r) {
      if (!textOf(c, r).isEmpty()) return true;
      const platform::grid::CellFormat* format = r > 0 ? FormatAt(c, r) : nullptr;
      if (format && format->type == platform::grid::TypePicture && !format->picture.isNull()) return true;
    }
    return false;
  };
  while (!columns.empty() && columns.back() != 0 && !holdsSomething(columns.back())) {
    columns.pop_back();
    widths.pop_back();
  }

  // A sheet a little wider than the paper is printed smaller, down to kSmallest of its size,
  // as spreadsheet programs fit a sheet to the page's width; what is wider still goes on
  // further pages across. The row numbers, when printed, stand on every page across.
  constexpr double kSmallest = 0.5;
  double total = 0;
  for (double width : widths) total += width;
  const double scale = total > area.width() ? std::max(kSmallest, area.width() / total) : 1.0;
  const bool rowNumbers = !columns.empty() && columns.front() == 0;
  const double numbersWidth = rowNumbers ? widths.front() : 0.0;
  const double room = area.width() / scale;
  const auto across = pagesAcross(widths, rowNumbers ? 1 : 0, room - numbersWidth);

  long row = 1;
  int page = 0;
  for (bool printing = true; printing;) {
    long next = row;
    for (const std::vector<std::size_t>& band : across) {
      printing = job.goOn(page + 1) && job.startPage(page + 1);
      if (!printing) break;
      ++page;
      const auto header = platform::grid::parseMarkup(print_.header, page, base);
      const auto footer = platform::grid::parseMarkup(print_.footer, page, base);
      const double top = area.top() + drawLines(painter, header, area, base);
      const double footerHeight = linesHeight(footer, printer_, base);
      drawLines(painter, footer, QRectF(area.left(), area.bottom() - footerHeight, area.width(), footerHeight), base);
      // The cells are drawn at the sheet's scale, from the area's left edge below the header.
      const double bottom = (area.bottom() - footerHeight - top) / scale;
      painter.save();
      painter.translate(area.left(), top);
      painter.scale(scale, scale);
      double y = 0;
      auto drawCell = [&](double& x, std::size_t i, long r) {
        const long c = columns[i];
        const QRectF cellRect(x, y, std::min(widths[i], room - x), rowHeight);
        if (cellRect.width() <= 0) return;
        if (print_.grid) painter.drawRect(cellRect);
        drawPicture(painter, cellRect, c, r);
        painter.drawText(cellRect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, textOf(c, r));
        x += widths[i];
      };
      auto drawRow = [&](long r) {
        double x = 0;
        painter.setFont(base);
        if (rowNumbers) drawCell(x, 0, r);
        for (std::size_t i : band) drawCell(x, i, r);
        y += rowHeight;
      };
      if (print_.colHeaders) drawRow(0);
      next = row;
      while (next <= lastRow && y + rowHeight <= bottom) drawRow(next++);
      painter.restore();
    }
    // Done, or no room for one row.
    if (next > lastRow || next == row) break;
    row = next;
  }
  const platform::ui::PrintResult result = job.finish(painter);
  printError_ = result.error;
  if (result.ok && !result.aborted) printedPages_ = result.pages;
}
