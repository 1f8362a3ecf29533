#pragma once
// Tables on paper, as the views print them: each table under its title, its headings at the
// top of every page it runs on, each column as wide as its widest text (a table wider than
// the page is cut at its right edge), the page number at the foot.

#include <QFont>
#include <QRect>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace halvo {

struct PrintedTable {
  QString title;
  QStringList headings;  // none: the rows alone
  std::vector<QStringList> rows;
};

class TablePages {
 public:
  // Rows measured between two asks of goOn while the tables are laid out.
  static constexpr int kRowsPerAsk = 256;

  // Lays the tables out on pages of area (device pixels of device), asking goOn every
  // kRowsPerAsk rows; once it answers false the layout stops and has no pages.
  TablePages(std::vector<PrintedTable> tables, QPaintDevice* device, const QRect& area,
             const std::function<bool()>& goOn);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Draws page (from 1) with painter, which paints on the device the layout was made for.
  void draw(QPainter& painter, int page) const;

 private:
  struct Line {
    std::size_t table;
    int row;  // -2 title, -1 headings, else the row
  };

  std::vector<PrintedTable> tables_;
  std::vector<std::vector<int>> columnWidths_;
  std::vector<std::vector<Line>> pages_;
  QFont font_;
  QFont bold_;
  QRect area_;
  int lineHeight_ = 0;
};

}  // namespace halvo
