/*
 * Builds the case name of a row and holds the window manager for the suite; a row is skipped, with
 * the message start() returned, when that is not empty.
 */
#include "tools/testsupport/HandTable.h"

#include "tools/testsupport/WindowManager.h"

#include <QApplication>
#include <QWidget>

#include <cctype>

namespace hand {

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (char c : info.param.name)
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
  // A name without letters or digits, say "--" at index 3, gives Row3.
  return name.empty() ? "Row" + std::to_string(info.index) : name;
}

}  // namespace hand

void HandTable::SetUpTestSuite() { testsupport::WindowManager::start(); }

void HandTable::TearDownTestSuite() { testsupport::WindowManager::stop(); }

void HandTable::SetUp() {
  const std::string skip = testsupport::WindowManager::start();
  if (!skip.empty()) GTEST_SKIP() << skip;
}
