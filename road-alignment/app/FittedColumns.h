#pragma once
// Columns sized by what they show, so that no digit is ever cut: each column is at least as
// wide as its heading and its widest text. Where the table has room to spare, the room left
// over is shared in the same proportion; where the texts need more than the table's width,
// the columns keep their need and the table scrolls sideways. The columns are fitted again
// whenever the table's width changes.
//
// A long table's texts are measured off the window's thread: CellMeasure, taken from the
// table on the window's thread, measures texts on any thread, and refit takes the widths so
// measured.

#include <QFont>
#include <QObject>
#include <QString>
#include <vector>

class QTableView;
class QWidget;

namespace halvo {

// The width a cell of a table needs to draw a text whole: the text as it is laid out (in
// fractions of a pixel, rounded up), the margin the style keeps on either side of it, and the
// grid line. Usable on any thread once made.
class CellMeasure {
 public:
  explicit CellMeasure(const QTableView& table);
  int need(const QString& text) const;

 private:
  QFont font_;
  int margin_;
  bool grid_;
};

class FittedColumns : public QObject {
 public:
  explicit FittedColumns(QTableView* table);

  // Measures the headings and every cell's text again (after the table was filled) and fits
  // the columns.
  void refit();
  // The same with the widest need of each column's cells measured already (cellNeeds[c]).
  void refit(const std::vector<int>& cellNeeds);
  // The width the columns need together to show every heading and text whole.
  int neededWidth() const;
  // The width the columns need together to show their headings whole, whatever the rows hold.
  int headingsWidth() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit();

  QTableView* table_;
  QWidget* viewport_;
  std::vector<int> needs_;
};

}  // namespace halvo
