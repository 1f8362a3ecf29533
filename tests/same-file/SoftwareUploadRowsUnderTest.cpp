/*
 * Hands softwareUploadRows to the caller of rowsUnderTest, unchanged and in order.
 */
#include "tests/same-file/SameFileRow.h"

namespace samefile {

std::vector<Row> softwareUploadRows();

std::vector<Row> rowsUnderTest() { return softwareUploadRows(); }

}  // namespace samefile
