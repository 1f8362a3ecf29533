#include "platform/text/qt/QtText.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

TEST(QtText, ConvertsBothWays) {
  const std::string gbk = "\xB5\xE3" "P1";
  EXPECT_EQ(fromGbk(gbk), QString::fromUtf8("点P1"));
  EXPECT_EQ(toGbk(QString::fromUtf8("点P1")), gbk);
  EXPECT_EQ(toGbk(QString::fromUtf8("가")), "?");
  EXPECT_TRUE(fromGbk("").isEmpty());
}

TEST(QtText, StrictConversionRefusesWhatGbkCannotHold) {
  EXPECT_EQ(toGbkStrict(QString::fromUtf8("点P1")), std::string("\xB5\xE3" "P1"));
  EXPECT_EQ(toGbkStrict(QString::fromUtf8("\xF0\x9F\x98\x80")), std::nullopt);
  EXPECT_EQ(toGbkStrict(QString()), std::string());
}

}  // namespace
}  // namespace platform::text
