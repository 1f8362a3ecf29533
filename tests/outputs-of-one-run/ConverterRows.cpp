/*
 * Joins four groups of rows into one list, Lomra's first.
 */
#include "tests/outputs-of-one-run/Row.h"

namespace outputsofonerun {

std::vector<Row> rowsUnderTest() {
  std::vector<Row> rows = lomraRows();
  // By value: a braced list's elements are const, so rows move only from a copy.
  for (std::vector<Row> more : {qualityControlRows(), archiveRows(), fileLayerRows()})
    for (Row& row : more) rows.push_back(std::move(row));
  return rows;
}

}  // namespace outputsofonerun
