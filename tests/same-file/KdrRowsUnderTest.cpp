/*
 * Supplies kdrRows() as the rows SameFileTest.cpp turns into cases.
 */
#include "tests/same-file/SameFileRow.h"

namespace samefile {

std::vector<Row> kdrRows();

std::vector<Row> rowsUnderTest() { return kdrRows(); }

}  // namespace samefile
