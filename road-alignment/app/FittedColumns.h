#pragma once
// Columns sized by what they show, so that no digit is ever cut: each column is at least as
// wide as its heading and its widest text. Where the table has room to spare, the room left
// over is shared in the same proportion; where the texts need more than the table's width,
// the columns keep their need and the table scrolls sideways. The columns are fitted again
// whenever the table's width changes.

#include <QObject>
#include <vector>

class QTableWidget;
class QWidget;

namespace halvo {

class FittedColumns : public QObject {
 public:
  explicit FittedColumns(QTableWidget* table);

  // Measures the headings and texts again (after the table was filled) and fits the columns.
  void refit();
  // The width the columns need together to show every heading and text whole.
  int neededWidth() const;
  // The width the columns need together to show their headings whole, whatever the rows hold.
  int headingsWidth() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit();

  QTableWidget* table_;
  QWidget* viewport_;
  std::vector<int> needs_;
};

}  // namespace halvo
