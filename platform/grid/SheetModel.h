#pragma once
// The cells of a CSpreadSheet as the table model its view shows. Texts live in the sheet
// (a few per row, only where a text was written) or in the owner's records (CellSource.h);
// formats are kept once each, and a row holds the number of its columns' formats, so that
// rows formatted alike share one entry: the memory of a sheet grows with its texts and its
// different formats, not with its cells. Row numbers are computed: a row keeps no label
// unless one was set for it.
//
// A bulk update holds every notice to the views: rows are inserted and removed, cells
// written and formatted without a word, and its end tells the views once: the row count's
// change (at the end of the rows) and a refresh of every cell and row number. Views keep
// their editor, their current cell and their selection by position through it. Outside a
// bulk update each change is told as it happens.

#include "platform/grid/CellFormat.h"
#include "platform/grid/GapVector.h"

#include <QAbstractTableModel>
#include <QFont>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::grid {

class CellSource;

class SheetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr double kDefaultRowHeight = 12.75;

  explicit SheetModel(QObject* parent = nullptr);
  ~SheetModel() override;

  // The counts the views were told last (inside a bulk update, those from before it).
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The sheet's own counts, also inside a bulk update.
  long rows() const { return static_cast<long>(rows_.size()); }
  long cols() const { return cols_; }
  void setRowCount(long count);
  void setColumnCount(long count);
  // Inserts count empty rows of the default format before row (rows() + 1: after the last).
  void insertSheetRows(long before, long count);
  void removeSheetRows(long first, long count);
  // Rows moved in memory by the insertions and removals so far: the work they cost.
  std::size_t rowMoves() const { return rows_.moves(); }

  void beginBulk();
  void endBulk();
  bool inBulk() const { return bulk_ > 0; }
  // Whether the bulk update under way inserted or removed rows before its last row (the
  // views' rows then no longer hold what they held).
  bool bulkMovedRows() const { return bulkMovedRows_; }
  // A row (from 1) followed through the insertions and removals of the bulk update under way
  // as a view follows its current row through plain ones: moved with its row, and when its row
  // is removed, onto the row above the removed block (the one below it when none is left
  // above; 0 when no row is left). 0 follows nothing.
  void followRow(long row) { followedRow_ = row; }
  long followedRow() const { return followedRow_; }

  // Texts of data cells (columns and rows from 1). A text written outside the sheet's rows
  // and columns is dropped.
  void setSource(CellSource* source);
  CellSource* source() const { return source_; }
  QString text(long col, long row) const;
  bool hasText(long col, long row) const;
  // False when the cell kept what it had (outside the sheet, or refused by the source).
  bool setText(long col, long row, const QString& text);
  // Every cell of the block, told as one change.
  void setTexts(long col, long col2, long row, long row2, const QString& text);
  // The owner's records behind rows first to last changed.
  void recordsChanged(long first, long last);

  QString heading(long col) const;
  void setHeading(long col, const QString& text);
  // The row's number, or the label set for it.
  QString rowLabel(long row) const;
  bool hasRowLabel(long row) const { return labels_.count(row) != 0; }
  // An empty label gives the row its number again.
  void setRowLabel(long row, const QString& label);

  // A cell's format; outside the sheet, the default one.
  const CellFormat& format(long col, long row) const;
  // change applied to every cell of the block, told as one change.
  void changeFormats(long col, long col2, long row, long row2, const std::function<void(CellFormat&)>& change);
  // Row to takes the formats of the cells of row from in columns col to col2.
  void copyRowFormats(long from, long to, long col, long col2);
  // The number of the row's formats: rows with equal numbers are formatted alike.
  std::uint32_t rowFormatsOf(long row) const;
  // The font a cell of format shows in (the sheet's font with the format's name and size).
  void setBaseFont(const QFont& font);
  QFont cellFont(const CellFormat& format) const;

  double rowHeight(long row) const;
  void setRowHeight(long row, double height);
  bool rowLocked(long row) const;
  void setRowLocked(long row, bool locked);
  // The rows whose height is not the default one.
  std::vector<long> rowsOfOwnHeight() const;

 private:
  struct StoredText {
    long col;
    QString text;
  };
  struct Row {
    std::uint32_t formats = 0;
    bool locked = false;
    double height = kDefaultRowHeight;
    std::vector<StoredText> texts;
  };
  std::uint32_t internFormat(const CellFormat& format);
  std::uint32_t internRowFormats(const std::vector<std::uint32_t>& formats);
  void reindexRowFormats();
  void shiftLabels(long from, long by);
  // Called before rows first to first + count - 1 are erased.
  void followRemoval(long first, long count);
  void notifyCells(long col, long col2, long row, long row2);
  bool inside(long col, long row) const { return col >= 1 && row >= 1 && col <= cols_ && row <= rows(); }

  // Rows inserted or removed one at a time in a loop move about once in all.
  GapVector<Row> rows_;
  long cols_ = 0;
  std::vector<QString> headings_;
  std::map<long, QString> labels_;
  CellSource* source_ = nullptr;

  std::deque<CellFormat> formats_;
  std::unordered_multimap<std::size_t, std::uint32_t> formatIds_;
  std::vector<std::vector<std::uint32_t>> rowFormats_;
  std::unordered_multimap<std::size_t, std::uint32_t> rowFormatIds_;
  QFont baseFont_;
  mutable std::vector<std::optional<QFont>> fonts_;

  long shownRows_ = 0;
  long shownCols_ = 0;
  int bulk_ = 0;
  bool bulkMovedRows_ = false;
  long followedRow_ = 0;
};

}  // namespace platform::grid
