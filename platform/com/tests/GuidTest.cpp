/*
 * Checks that GUIDs turn into braced registry text and back, and that text departing from that
 * form gives no GUID.
 */
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

namespace platform::com {
namespace {

TEST(Guid, RegistryTextRoundTrips) {
  // Text is written in upper case, while parsing below takes lower case as well.
  EXPECT_EQ(guidToString(IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
  EXPECT_EQ(guidToString(IID_IObjectSafety), "{CB5BDC81-93C1-11CF-8F20-00805F2CD064}");
  const auto parsed = guidFromString("{cb5bdc81-93c1-11cf-8f20-00805f2cd064}");
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(*parsed == IID_IObjectSafety);
  EXPECT_FALSE(*parsed == IID_IDispatch);
}

TEST(Guid, MalformedTextsAreRefused) {
  // Beyond the empty texts, each case breaks one thing: braces, length, a hyphen, a digit, or a
  // space among the digits.
  for (const char* text : {"", "{}", "CB5BDC81-93C1-11CF-8F20-00805F2CD064",
                           "{CB5BDC81-93C1-11CF-8F20-00805F2CD06}", "{CB5BDC81-93C1-11CF-8F20-00805F2CD0645}",
                           "{CB5BDC81+93C1-11CF-8F20-00805F2CD064}", "{CB5BDC8G-93C1-11CF-8F20-00805F2CD064}",
                           "{CB5BDC81-93C1-11CF-8F20-00805F2CD0 4}", "(CB5BDC81-93C1-11CF-8F20-00805F2CD064)"})
    EXPECT_FALSE(guidFromString(text)) << text;
}

}  // namespace
}  // namespace platform::com
