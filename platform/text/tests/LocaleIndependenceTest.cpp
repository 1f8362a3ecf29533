#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

#include "tools/testsupport/CommaLocale.h"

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
    locale_ = std::make_unique<testsupport::ScopedCommaLocale>();
    if (!locale_->loaded()) GTEST_SKIP() << "no German locale can be made here";
  }

 private:
  std::unique_ptr<testsupport::ScopedCommaLocale> locale_;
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
