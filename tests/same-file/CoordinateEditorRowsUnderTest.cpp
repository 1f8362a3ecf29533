/*
 * Makes the coordinate editor's rows the ones that rowsUnderTest returns.
 */
#include "tests/same-file/SameFileRow.h"

namespace samefile {

std::vector<Row> coordinateEditorRows();

std::vector<Row> rowsUnderTest() { return coordinateEditorRows(); }

}  // namespace samefile
