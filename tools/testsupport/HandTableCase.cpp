// The one case of every area's HandTable: the row runs the hand and checks what it left.
#include "tools/testsupport/HandTable.h"

TEST_P(HandTable, LeavesWhatTheHandExpects) {
  const hand::Row& row = GetParam();
  SCOPED_TRACE(row.place + ": " + row.hand + " -> " + row.outcome);
  row.run();
}
