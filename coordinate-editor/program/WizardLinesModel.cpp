/*
 * Serves the preview's cells on demand: data() asks the ruler for a column's start and width and
 * cuts that piece out of the line. Lines, ruler and titles are held by reference and must outlive
 * the model. Views go by the counts that changedAll() caches, so it has to run after those change.
 */
#include "coordinate-editor/program/WizardLinesModel.h"

#include "platform/text/qt/QtText.h"

#include <algorithm>

WizardLinesModel::WizardLinesModel(const mirel::ColumnRuler& ruler, const std::vector<std::string>& lines,
                                   const std::vector<std::string>& titles, QObject* parent)
    : QAbstractTableModel(parent), ruler_(ruler), lines_(lines), titles_(titles) {}

int WizardLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int WizardLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant WizardLinesModel::data(const QModelIndex& index, int role) const {
  // The cached counts can lag behind the borrowed lines and ruler, so their present sizes are
  // checked too before indexing.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ || index.column() >= columns_ ||
      static_cast<std::size_t>(index.row()) >= lines_.size() || index.column() >= ruler_.columnCount())
    return {};
  const std::string& line = lines_[static_cast<std::size_t>(index.row())];
  const auto start = static_cast<std::size_t>(ruler_.columnStart(index.column()));
  if (start >= line.size()) return QString();
  const auto width = static_cast<std::size_t>(ruler_.characterWidths()[static_cast<std::size_t>(index.column())]);
  // Start and width count bytes of the GBK text, so the cut comes before the conversion.
  return platform::text::fromGbk(line.substr(start, width));
}

QVariant WizardLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_) return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue<int>(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  return section < static_cast<int>(titles_.size()) ? platform::text::fromGbk(titles_[static_cast<std::size_t>(section)])
                                                    : QString();
}

void WizardLinesModel::changedAll() {
  beginResetModel();
  rows_ = static_cast<int>(lines_.size());
  // A column needs both a ruler column and a title: 4 ruler columns with 3 titles show 3.
  columns_ = std::min(ruler_.columnCount(), static_cast<int>(titles_.size()));
  endResetModel();
}

void WizardLinesModel::titleChanged(int column) {
  if (column >= 0 && column < columns_) emit headerDataChanged(Qt::Horizontal, column, column);
}
