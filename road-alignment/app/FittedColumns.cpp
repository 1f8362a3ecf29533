/*
 * Measures headings and cell texts in pixels and sets a table's column widths from them. Both
 * refit overloads end in fit, which turns the stored needs_ into widths; a viewport resize runs
 * fit alone, so no text is measured again. Nothing here watches the model, so refit must be called
 * after its rows change.
 */
#include "road-alignment/app/FittedColumns.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace halvo {

CellMeasure::CellMeasure(const QTableView& table)
    : font_(table.font()),
      margin_(table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1),
      grid_(table.showGrid()) {}

int CellMeasure::need(const QString& text) const {
  const int advance = static_cast<int>(std::ceil(QFontMetricsF(font_).horizontalAdvance(text)));
  // An advance of 40.2 becomes 41; with a margin of 3 and a grid line the need is 41 + 6 + 1 = 48.
  return advance + 2 * margin_ + (grid_ ? 1 : 0);
}

FittedColumns::FittedColumns(QTableView* table) : QObject(table), table_(table), viewport_(table->viewport()) {
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  viewport_->installEventFilter(this);
  refit();
}

void FittedColumns::refit() {
  const QAbstractItemModel* model = table_->model();
  const int columns = model ? model->columnCount() : 0;
  const CellMeasure measure(*table_);
  std::vector<int> cellNeeds(static_cast<std::size_t>(columns), 0);
  // Every row, not only those in sight: a text below the fold is shown whole too.
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < model->rowCount(); ++r)
      cellNeeds[static_cast<std::size_t>(c)] =
          std::max(cellNeeds[static_cast<std::size_t>(c)], measure.need(model->index(r, c).data().toString()));
  refit(cellNeeds);
}

void FittedColumns::refit(const std::vector<int>& cellNeeds) {
  const int count = table_->model() ? table_->model()->columnCount() : 0;
  needs_.assign(static_cast<std::size_t>(count), 0);
  for (int c = 0; c < count; ++c) {
    // A column missing from cellNeeds counts as 0, so its heading alone sets the need.
    const int cells = static_cast<std::size_t>(c) < cellNeeds.size() ? cellNeeds[static_cast<std::size_t>(c)] : 0;
    needs_[static_cast<std::size_t>(c)] = std::max(table_->horizontalHeader()->sectionSizeHint(c), cells);
  }
  fit();
}

int FittedColumns::neededWidth() const { return std::accumulate(needs_.begin(), needs_.end(), 0); }

int FittedColumns::headingsWidth() const {
  int width = 0;
  const int columns = table_->model() ? table_->model()->columnCount() : 0;
  for (int c = 0; c < columns; ++c) width += table_->horizontalHeader()->sectionSizeHint(c);
  return width;
}

void FittedColumns::fit() {
  const int room = viewport_->width();
  const int needed = neededWidth();
  // The room beyond the needs is shared in their proportion; without any, each keeps its need.
  const int extra = std::max(0, room - needed);
  for (std::size_t c = 0; c < needs_.size(); ++c) {
    // Needs of 60 and 40 in a room of 150 leave 50 extra, shared as 30 and 20. The product is
    // formed in long long to keep it from overflowing int; division rounds down, so the shares
    // cannot add up to more than extra.
    const int share = needed > 0 ? static_cast<int>(static_cast<long long>(extra) * needs_[c] / needed) : 0;
    table_->setColumnWidth(static_cast<int>(c), needs_[c] + share);
  }
}

bool FittedColumns::eventFilter(QObject* watched, QEvent* event) {
  // The event is not consumed: the base class returns false, so the viewport still handles its own
  // resize.
  if (event->type() == QEvent::Resize && watched == viewport_) fit();
  return QObject::eventFilter(watched, event);
}

}  // namespace halvo
