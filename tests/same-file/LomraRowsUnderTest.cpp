/*
 * Supplies lomraRows() as this program's single definition of rowsUnderTest().
 */
#include "tests/same-file/SameFileRow.h"

namespace samefile {

std::vector<Row> lomraRows();

std::vector<Row> rowsUnderTest() { return lomraRows(); }

}  // namespace samefile
