#pragma once
// Where the texts of a sheet's data cells live when the sheet's owner keeps them: a view
// over the document's own records, so that a list's memory follows its file and not the
// number of its cells. The sheet asks for a cell's text whenever it shows, copies, prints or
// measures it, and hands over every text an edit, a paste or a clear writes. The sheet's
// rows and the records are the owner's to keep in step: inserting or deleting sheet rows
// moves the sheet's formats and locks, never the records; a row past the records reads as
// empty and takes no text. Columns and rows count from 1, as the sheet's callers count them.

#include <QString>

namespace platform::grid {

class CellSource {
 public:
  virtual ~CellSource() = default;

  virtual QString text(long col, long row) const = 0;
  // Whether the cell holds no text, where that is cheaper to answer than its text.
  virtual bool isEmpty(long col, long row) const { return text(col, row).isEmpty(); }
  // Takes the text the sheet wrote into a cell (as typed, pasted or cleared, within the
  // cell's limits already); false when the cell keeps what it had.
  virtual bool setText(long col, long row, const QString& text) = 0;
};

}  // namespace platform::grid
