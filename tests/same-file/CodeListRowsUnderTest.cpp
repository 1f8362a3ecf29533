/*
 * Makes the code-list rows the ones that rowsUnderTest returns.
 */
#include "tests/same-file/SameFileRow.h"

namespace samefile {

std::vector<Row> rowsUnderTest() { return codeListRows(); }

}  // namespace samefile
