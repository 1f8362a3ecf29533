/*
 * Serves a borrowed vector of rows to a Qt view without copying it: show swaps the pointer inside
 * a model reset, and the row count and cell texts are read through that pointer on each call,
 * giving nothing while it is null. Column 0 is made from the row index, so column c reads cell c -
 * 1.
 */
#include "road-alignment/app/TableRows.h"

#include "platform/text/qt/QtText.h"

namespace halvo {

TableRows::TableRows(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)) {}

void TableRows::show(const std::vector<RowCells>* rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

QString TableRows::cellText(const std::vector<RowCells>& rows, int row, int column) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return {};
  if (column == 0) return QString::number(row + 1);
  const RowCells& cells = rows[static_cast<std::size_t>(row)];
  // A row may hold fewer cells than there are headings: with 3 cells, column 4 asks for index 3
  // and gets an empty text.
  return static_cast<std::size_t>(column - 1) < cells.size()
             ? platform::text::fromGbk(cells[static_cast<std::size_t>(column - 1)])
             : QString();
}

int TableRows::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a table have no children.
  return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->size());
}

int TableRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant TableRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !rows_) return {};
  if (role == Qt::DisplayRole) return cellText(*rows_, index.row(), index.column());
  if (role == Qt::ToolTipRole && index.column() > 0) return cellText(*rows_, index.row(), index.column());
  return {};
}

QVariant TableRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= headings_.size()) return {};
  if (role == Qt::DisplayRole) return headings_[section];
  if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
  return {};
}

Qt::ItemFlags TableRows::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace halvo
