#pragma once
// The grid's cells as the document's points show them (platform/grid CellSource.h): row r is
// point r - 1, thirteen columns (point number, X, Y, H, code, attributes 1 to 8). A text
// column shows its 16-byte field; X, Y and H show the stored coordinate times the display
// factor with the display's decimals while the point's coordinate state has it, and nothing
// otherwise. A text written into a cell is written back into the point at once: a text
// field takes it cut to 16 bytes, a coordinate takes the number divided by the display
// factor (0 for no number) and the state takes the coordinate in or out as the text is
// empty or not, as the grid view's write-back does.
//
// The staging grid's cells show chosen points (by their index) with the coordinates at full
// precision (5 decimals) and take no text: what the clipboard gets of them is read, never
// written.

#include "coordinate-editor/points/PointRecord.h"
#include "platform/grid/CellSource.h"

#include <cstddef>
#include <vector>

namespace mirel {

class PointCells : public platform::grid::CellSource {
 public:
  // The points the cells show (null: none); they outlive the cells or are taken back first.
  void SetPoints(std::vector<PointRecord>* points) { points_ = points; }
  void SetDisplay(double factor, int decimals) {
    factor_ = factor;
    decimals_ = decimals;
  }
  // Staged cells: row r shows point rows[r - 1], read only.
  void Stage(std::vector<std::size_t> rows, int decimals);

  QString text(long col, long row) const override;
  bool isEmpty(long col, long row) const override;
  bool setText(long col, long row, const QString& text) override;

 private:
  const PointRecord* pointAt(long row) const;

  std::vector<PointRecord>* points_ = nullptr;
  double factor_ = 1.0;
  int decimals_ = 3;
  bool staged_ = false;
  std::vector<std::size_t> rows_;
};

// The coordinate state of a point that has the coordinates named.
std::uint8_t StateOf(bool x, bool y, bool h);
bool StateHasX(std::uint8_t state);
bool StateHasY(std::uint8_t state);
bool StateHasH(std::uint8_t state);

}  // namespace mirel
