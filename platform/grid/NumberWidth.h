#pragma once
// How wide a number cell's text can get: the text of each of its limits (a float cell with
// its decimals, an integer cell whole) with every digit written as the font's widest digit.
// A column is never narrower than the widest such text of its cells, whatever width its
// caller stored, so no number is cut; digits are wider than the font's average character,
// the unit of the stored widths.

#include "platform/grid/SpreadSheet.h"

#include <QFontMetricsF>

namespace platform::grid {

// The width, in the metrics' pixels, of the widest text format can show; 0 for cells that
// are no number cells. Limits beyond the grid's default float limit count as that limit.
qreal widestNumberWidth(const CellFormat& format, const QFontMetricsF& metrics);

}  // namespace platform::grid
