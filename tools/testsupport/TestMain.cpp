/*
 * Points the process at its own user folders before any test runs.
 */
#include "tools/testsupport/TestSupport.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
  testsupport::useOwnUserFolders();
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
