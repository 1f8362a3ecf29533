// Test main for widget tests: the offscreen platform unless the caller chose another,
// one QApplication for the whole run, and the leak checker told which allocations Qt and
// the libraries under it keep for the process's life (lsan-qt.supp).
#include "tools/testsupport/TestSupport.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() {
  return
#include "LsanQtSuppressions.inc"
      ;
}

int main(int argc, char** argv) {
  testsupport::useOwnUserFolders();
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
