/*
 * Maps grid cells to fields of the document's points without keeping a copy, so an edit changes
 * the point directly. Reading, the empty test and writing all find their point through pointAt,
 * which also applies the staged row list. A coordinate's presence is decided by the point's state
 * byte and not by its value, so a stored 0 still shows as a number.
 */
#include "coordinate-editor/program/PointCells.h"

#include "platform/grid/CellValidators.h"
#include "platform/text/Numbers.h"
#include "platform/text/qt/QtText.h"

namespace mirel {

bool StateHasY(std::uint8_t state) { return state == 1 || state == 3 || state == 4 || state == 6; }
bool StateHasX(std::uint8_t state) { return state == 1 || state == 3 || state == 5 || state == 7; }
bool StateHasH(std::uint8_t state) { return state == 2 || state == 3 || state == 6 || state == 7; }

std::uint8_t StateOf(bool x, bool y, bool h) {
  if (x && y) return h ? kStatePositionHeight : kStatePosition;
  if (x) return h ? kStateXHeight : kStateXOnly;
  if (y) return h ? kStateYHeight : kStateYOnly;
  return h ? kStateHeight : kStateNone;
}

namespace {

// Callers must have ruled out columns 2 to 4 and anything outside 1 to 13, since the rest index
// the attributes unchecked: column 6 is attributes[0], column 13 is attributes[7].
const TextField& textField(const PointRecord& point, long col) {
  if (col == 1) return point.pointNumber;
  if (col == 5) return point.code;
  return point.attributes[col - 6];
}

bool hasCoordinate(const PointRecord& point, long col) {
  return col == 2 ? StateHasX(point.state) : col == 3 ? StateHasY(point.state) : StateHasH(point.state);
}

double coordinateOf(const PointRecord& point, long col) { return col == 2 ? point.x : col == 3 ? point.y : point.h; }

}  // namespace

// Staging is one-way: no method clears staged_, so setText refuses from here on. The display
// factor stays as set before.
void PointCells::Stage(std::vector<std::size_t> rows, int decimals) {
  staged_ = true;
  rows_ = std::move(rows);
  decimals_ = decimals;
}

// With staged rows {4, 9}, row 2 gives index 9, the tenth point. The index is checked against the
// points again at the end, because the list may have become shorter since staging.
const PointRecord* PointCells::pointAt(long row) const {
  if (!points_ || row < 1) return nullptr;
  std::size_t index = static_cast<std::size_t>(row - 1);
  if (staged_) {
    if (index >= rows_.size()) return nullptr;
    index = rows_[index];
  }
  return index < points_->size() ? &(*points_)[index] : nullptr;
}

QString PointCells::text(long col, long row) const {
  const PointRecord* point = pointAt(row);
  if (!point || col < 1 || col > 13) return {};
  if (col >= 2 && col <= 4) {
    if (!hasCoordinate(*point, col)) return {};
    return platform::grid::numberText(coordinateOf(*point, col) * factor_, decimals_);
  }
  return platform::text::fromGbk(fieldText(textField(*point, col)));
}

bool PointCells::isEmpty(long col, long row) const {
  const PointRecord* point = pointAt(row);
  if (!point || col < 1 || col > 13) return true;
  if (col >= 2 && col <= 4) return !hasCoordinate(*point, col);
  return fieldEmpty(textField(*point, col));
}

bool PointCells::setText(long col, long row, const QString& text) {
  if (staged_ || col < 1 || col > 13) return false;
  auto* point = const_cast<PointRecord*>(pointAt(row));
  if (!point) return false;
  if (col >= 2 && col <= 4) {
    // The number is parsed for any text, but presence follows only whether the text is empty:
    // unreadable text stores 0 and the coordinate counts as present. With factor 1000, "1500"
    // stores 1.5; the factor must not be 0.
    const auto number = platform::text::parseDouble(text.toStdString());
    double& stored = col == 2 ? point->x : col == 3 ? point->y : point->h;
    stored = number ? *number / factor_ : 0.0;
    const bool x = col == 2 ? !text.isEmpty() : StateHasX(point->state);
    const bool y = col == 3 ? !text.isEmpty() : StateHasY(point->state);
    const bool h = col == 4 ? !text.isEmpty() : StateHasH(point->state);
    // Only the edited coordinate's flag comes from the text, the other two from the old state.
    // Clearing X in a point with X and Y leaves kStateYOnly.
    point->state = StateOf(x, y, h);
    return true;
  }
  TextField& field = col == 1 ? point->pointNumber : col == 5 ? point->code : point->attributes[col - 6];
  setFieldText(field, platform::text::toGbk(text));
  return true;
}

}  // namespace mirel
