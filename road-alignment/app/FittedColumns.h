#pragma once
// Columns that share their table's width, so that the table never scrolls sideways. When the
// table has room, each column is as wide as its heading and its widest text (the room left
// over is shared in the same proportion); when it has not, every heading stays whole and the
// width beyond the headings is shared in proportion to what each column's texts need beyond
// theirs. The columns are fitted again whenever the table's width changes.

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit();

  QTableWidget* table_;
  QWidget* viewport_;
  std::vector<int> headings_;
  std::vector<int> needs_;
};

}  // namespace halvo
