#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

namespace platform::text {
namespace {

// Qt puts the process into the user's locale; one with a decimal comma must not reach
// numbers written to or read from files.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) return;
    // Not installed: compile it into a private folder.
    const std::string command = "localedef -i de_DE -f UTF-8 " + dir_.path() + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no German locale can be made here";
    locpath_ = std::make_unique<testsupport::ScopedEnv>("LOCPATH", dir_.path());
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "the German locale does not load";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

 private:
  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedEnv> locpath_;
};

TEST_F(CommaLocale, NumbersKeepTheirPoint) {
  ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
  EXPECT_EQ(crtFormat("%.2f|%e|%g|%.0f", 1.5, 12345.678, 0.25, 2.5), "1.50|1.234568e+004|0.25|3");
  EXPECT_EQ(crtAtof("1.5"), 1.5);
  EXPECT_EQ(crtAtof("1,5"), 1.0);
  EXPECT_EQ(parseDouble("-0.125"), -0.125);
  EXPECT_EQ(doubleToText(0.1), "0.1");
}

}  // namespace
}  // namespace platform::text
