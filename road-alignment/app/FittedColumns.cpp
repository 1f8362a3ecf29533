#include "road-alignment/app/FittedColumns.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace halvo {

namespace {

// The width a cell needs to draw its text whole: the text as it is laid out (in fractions of
// a pixel, rounded up), the margin the style keeps on either side of it, and the grid line.
int cellWidthFor(const QTableWidget& table, const QString& text) {
  const int margin = table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
  const int advance = static_cast<int>(std::ceil(QFontMetricsF(table.font()).horizontalAdvance(text)));
  return advance + 2 * margin + (table.showGrid() ? 1 : 0);
}

}  // namespace

FittedColumns::FittedColumns(QTableWidget* table) : QObject(table), table_(table), viewport_(table->viewport()) {
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  viewport_->installEventFilter(this);
  refit();
}

void FittedColumns::refit() {
  const int count = table_->columnCount();
  needs_.assign(static_cast<std::size_t>(count), 0);
  for (int c = 0; c < count; ++c) {
    // Every row, not only those in sight: a text below the fold is shown whole too.
    int need = table_->horizontalHeader()->sectionSizeHint(c);
    for (int r = 0; r < table_->rowCount(); ++r)
      if (const QTableWidgetItem* item = table_->item(r, c)) need = std::max(need, cellWidthFor(*table_, item->text()));
    needs_[static_cast<std::size_t>(c)] = need;
  }
  fit();
}

int FittedColumns::neededWidth() const { return std::accumulate(needs_.begin(), needs_.end(), 0); }

int FittedColumns::headingsWidth() const {
  int width = 0;
  for (int c = 0; c < table_->columnCount(); ++c) width += table_->horizontalHeader()->sectionSizeHint(c);
  return width;
}

void FittedColumns::fit() {
  const int room = viewport_->width();
  const int needed = neededWidth();
  // The room beyond the needs is shared in their proportion; without any, each keeps its need.
  const int extra = std::max(0, room - needed);
  for (std::size_t c = 0; c < needs_.size(); ++c) {
    const int share = needed > 0 ? static_cast<int>(static_cast<long long>(extra) * needs_[c] / needed) : 0;
    table_->setColumnWidth(static_cast<int>(c), needs_[c] + share);
  }
}

bool FittedColumns::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == viewport_) fit();
  return QObject::eventFilter(watched, event);
}

}  // namespace halvo
