/*
 * Supplies quentaRows() through rowsUnderTest(), which the shared test calls once.
 */
#include "tests/same-file/SameFileRow.h"

namespace samefile {

std::vector<Row> quentaRows();

std::vector<Row> rowsUnderTest() { return quentaRows(); }

}  // namespace samefile
