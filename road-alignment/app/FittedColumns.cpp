#include "road-alignment/app/FittedColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>
#include <numeric>

namespace halvo {

FittedColumns::FittedColumns(QTableWidget* table) : QObject(table), table_(table), viewport_(table->viewport()) {
  viewport_->installEventFilter(this);
  refit();
}

void FittedColumns::refit() {
  const int count = table_->columnCount();
  headings_.assign(static_cast<std::size_t>(count), 0);
  needs_.assign(static_cast<std::size_t>(count), 0);
  for (int c = 0; c < count; ++c) {
    const auto i = static_cast<std::size_t>(c);
    headings_[i] = table_->horizontalHeader()->sectionSizeHint(c);
    // The view's own measure of a column's texts (public where the base declares it).
    const QAbstractItemView* view = table_;
    needs_[i] = std::max(headings_[i], table_->rowCount() > 0 ? view->sizeHintForColumn(c) : 0);
  }
  fit();
}

int FittedColumns::neededWidth() const { return std::accumulate(needs_.begin(), needs_.end(), 0); }

void FittedColumns::fit() {
  const int room = table_->viewport()->width();
  const int needed = neededWidth();
  const int headings = std::accumulate(headings_.begin(), headings_.end(), 0);
  const bool whole = needed <= room;
  // Whole texts, the room left over shared in the same proportion; else whole headings, the
  // room beyond them shared by what each column's texts need beyond its heading.
  const int shared = std::max(0, room - (whole ? needed : headings));
  const int weights = whole ? needed : needed - headings;
  for (std::size_t c = 0; c < needs_.size(); ++c) {
    const int base = whole ? needs_[c] : headings_[c];
    const int weight = whole ? needs_[c] : needs_[c] - headings_[c];
    const int extra = weights > 0 ? static_cast<int>(static_cast<long long>(shared) * weight / weights) : 0;
    table_->setColumnWidth(static_cast<int>(c), base + extra);
  }
}

bool FittedColumns::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == viewport_) fit();
  return QObject::eventFilter(watched, event);
}

}  // namespace halvo
