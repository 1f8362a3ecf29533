#pragma once
// The cells of the user-ASCII import wizard's preview as a table model: each cell is cut from
// its line by the column ruler when the view asks for it, so the preview holds the file's
// lines once and nothing per cell, and a new break, delimiter or page only resets the model.

#include "coordinate-editor/program/ColumnRuler.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

class WizardLinesModel : public QAbstractTableModel {
 public:
  WizardLinesModel(const mirel::ColumnRuler& ruler, const std::vector<std::string>& lines,
                   const std::vector<std::string>& titles, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The lines, the ruler or the titles changed as a whole (a single reset, no pass over rows).
  void changedAll();
  void titleChanged(int column);

 private:
  const mirel::ColumnRuler& ruler_;
  const std::vector<std::string>& lines_;
  const std::vector<std::string>& titles_;
  // What the views were told last.
  int rows_ = 0;
  int columns_ = 0;
};
