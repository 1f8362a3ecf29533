/*
 * Hands the data-exchange rows to whoever calls rowsUnderTest, unchanged.
 */
#include "tests/same-file/SameFileRow.h"

namespace samefile {

std::vector<Row> dataExchangeRows();

std::vector<Row> rowsUnderTest() { return dataExchangeRows(); }

}  // namespace samefile
