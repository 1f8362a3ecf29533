#pragma once
// One alignment table as its list shows it: a row per table row, the row's number (from 1)
// in column 0 and its cells after it, each cell's text (GBK) shown decoded and given as its
// tip too, so that a text wider than its column can be read whole. The texts are the table's
// own rows, read when shown: a list of 80,000 main points holds no item of its own.

#include "road-alignment/engine/AlignmentRecords.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace halvo {

class TableRows : public QAbstractTableModel {
  Q_OBJECT

 public:
  TableRows(QStringList headings, QObject* parent);

  // The rows shown from now on (they outlive the model or are replaced first): one reset.
  void show(const std::vector<RowCells>* rows);
  // The text of a cell as shown (column 0 the row's number).
  static QString cellText(const std::vector<RowCells>& rows, int row, int column);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  QStringList headings_;
  const std::vector<RowCells>* rows_ = nullptr;
};

}  // namespace halvo
