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

}  // namespace
}  // namespace platform::text
