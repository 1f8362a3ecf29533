/*
 * Makes the Halvo rows the ones that rowsUnderTest returns.
 */
#include "tests/same-file/SameFileRow.h"

namespace samefile {

std::vector<Row> halvoRows();

std::vector<Row> rowsUnderTest() { return halvoRows(); }

}  // namespace samefile
