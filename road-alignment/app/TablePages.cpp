/*
 * Lays tables out on numbered pages and draws one page at a time. The constructor measures the
 * column widths, then places each title, heading line and row on a page as a pair of table and row
 * number; draw only replays those pairs. Widths are measured for the given device, so the painter
 * should work at the same resolution.
 */
#include "road-alignment/app/TablePages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace halvo {

namespace {

constexpr int kPointSize = 10;
// Negative row numbers mark the lines of a table's head, so they cannot clash with row indexes,
// and draw picks the bold font by testing for row < 0.
constexpr int kTitle = -2;
constexpr int kHeadings = -1;

}  // namespace

TablePages::TablePages(std::vector<PrintedTable> tables, QPaintDevice* device, const QRect& area,
                       const std::function<bool()>& goOn)
    : tables_(std::move(tables)), font_(QApplication::font()), area_(area) {
  font_.setPointSize(kPointSize);
  bold_ = font_;
  bold_.setBold(true);
  const QFontMetrics metrics(font_, device);
  const QFontMetrics boldMetrics(bold_, device);
  // Adds three tenths for spacing in whole numbers: a font height of 15 gives 195 / 10 = 19.
  lineHeight_ = boldMetrics.height() * 13 / 10;
  const int gap = metrics.horizontalAdvance(QStringLiteral("  "));
  for (const PrintedTable& table : tables_) {
    std::vector<int> widths(static_cast<std::size_t>(table.headings.size()), 0);
    for (int c = 0; c < table.headings.size(); ++c)
      widths[static_cast<std::size_t>(c)] = boldMetrics.horizontalAdvance(table.headings[c]) + gap;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      // Stopping here leaves pages_ empty, as no page has been built yet.
      if (r % kRowsPerAsk == 0 && !goOn()) return;
      const QStringList& row = table.rows[r];
      // Rows may have more cells than there are headings; the terminal view's records have no
      // headings at all.
      if (widths.size() < static_cast<std::size_t>(row.size())) widths.resize(static_cast<std::size_t>(row.size()), 0);
      for (int c = 0; c < row.size(); ++c)
        widths[static_cast<std::size_t>(c)] = std::max(widths[static_cast<std::size_t>(c)], metrics.horizontalAdvance(row[c]) + gap);
    }
    columnWidths_.push_back(std::move(widths));
  }

  // The foot keeps two lines: a blank one and the page number.
  const int usable = area_.height() - 2 * lineHeight_;
  std::vector<Line> page;
  int used = 0;
  const auto fits = [&](int lines) { return used + lines * lineHeight_ <= usable; };
  const auto put = [&](std::size_t table, int row) {
    page.push_back({table, row});
    used += lineHeight_;
  };
  const auto newPage = [&] {
    pages_.push_back(std::move(page));
    // A moved-from vector has no promised content, so it is cleared before reuse.
    page.clear();
    used = 0;
  };
  for (std::size_t t = 0; t < tables_.size(); ++t) {
    const int head = tables_[t].headings.isEmpty() ? 1 : 2;
    const auto putHead = [&] {
      put(t, kTitle);
      if (head == 2) put(t, kHeadings);
    };
    if (!page.empty()) {
      // A table starts where its title, headings and a first row fit, after a blank line.
      if (fits(head + 2)) used += lineHeight_;
      else newPage();
    }
    putHead();
    for (int r = 0; r < static_cast<int>(tables_[t].rows.size()); ++r) {
      // A page that holds only the table's head takes its row whatever the room.
      if (!fits(1) && page.size() > static_cast<std::size_t>(head)) {
        newPage();
        putHead();
      }
      put(t, r);
    }
  }
  // With no tables at all there is still one page, which carries just its number.
  if (!page.empty() || pages_.empty()) pages_.push_back(std::move(page));
}

void TablePages::draw(QPainter& painter, int page) const {
  // Pages count from 1, hence the minus one below; a number out of range draws nothing.
  if (page < 1 || page > pageCount()) return;
  painter.save();
  painter.setClipRect(area_);
  int y = area_.top();
  for (const Line& line : pages_[static_cast<std::size_t>(page - 1)]) {
    const PrintedTable& table = tables_[line.table];
    const std::vector<int>& widths = columnWidths_[line.table];
    painter.setFont(line.row < 0 ? bold_ : font_);
    const QRect box(area_.left(), y, area_.width(), lineHeight_);
    if (line.row == kTitle) {
      painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, table.title);
    } else {
      const QStringList& cells = line.row == kHeadings ? table.headings : table.rows[static_cast<std::size_t>(line.row)];
      int x = area_.left();
      // Stops at the shorter of cells and measured widths, so no width is read past its end.
      for (int c = 0; c < cells.size() && static_cast<std::size_t>(c) < widths.size(); ++c) {
        painter.drawText(QRect(x, y, widths[static_cast<std::size_t>(c)], lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                         cells[c]);
        x += widths[static_cast<std::size_t>(c)];
      }
      if (line.row == kHeadings) painter.drawLine(area_.left(), y + lineHeight_ - 1, x, y + lineHeight_ - 1);
    }
    y += lineHeight_;
  }
  painter.setFont(font_);
  painter.drawText(QRect(area_.left(), area_.bottom() - lineHeight_, area_.width(), lineHeight_), Qt::AlignCenter,
                   QString::number(page));
  painter.restore();
}

}  // namespace halvo
