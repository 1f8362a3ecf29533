#pragma once
// The item behind one data cell of CSpreadSheet: its text (the item's text) and its format.
// Items move with their rows when rows are inserted or deleted.

#include "platform/grid/SpreadSheet.h"

#include <QTableWidgetItem>

class CSpreadSheet::Cell : public QTableWidgetItem {
 public:
  Cell() : QTableWidgetItem(QTableWidgetItem::UserType) {}
  QTableWidgetItem* clone() const override { return new Cell(*this); }

  platform::grid::CellFormat format;
};
