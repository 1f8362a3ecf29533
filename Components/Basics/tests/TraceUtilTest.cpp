/*
 * Checks that trace text reaches standard error only when the registry mask admits its category,
 * and that a changed mask is followed. The steps of the mask test build on each other, each
 * starting from the key and mask the one before has left.
 */
#include "Components/Basics/TraceUtil.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

namespace reg = platform::registry;
constexpr const char* kKey = "Software\\Corvex\\GPS Strivo\\DebugService";

std::string traced(std::uint32_t category, const char* text) {
  testing::internal::CaptureStderr();
  CTraceUtil::OutputString(category, text);
  return testing::internal::GetCapturedStderr();
}

TEST(TraceUtil, MaskSwitchesTracesAndAChangeIsSeenAtTheNextCall) {
  testsupport::ScopedRegistry registry;
  EXPECT_EQ(traced(0xFFFFFFFFu, "before any key\n"), "");

  ASSERT_TRUE(reg::writeDword(reg::Hive::LocalMachine, kKey, "TraceMask", 5));
  EXPECT_TRUE(CTraceUtil::SetRegistryKey(kKey, "TraceMask"));
  struct Step {
    std::uint32_t category;
    const char* expected;
  };
  // 5 is 4 + 1, so category 2 is the one held back.
  const Step withMask5[] = {{4, "four\n"}, {2, ""}, {1, "one\n"}};
  for (const Step& s : withMask5) {
    SCOPED_TRACE(s.category);
    EXPECT_EQ(traced(s.category, s.category == 4 ? "four\n" : s.category == 2 ? "two\n" : "one\n"), s.expected);
  }

  ASSERT_TRUE(reg::writeDword(reg::Hive::LocalMachine, kKey, "TraceMask", 2));
  // Nothing is called between the write and this trace, so OutputString itself has to notice the
  // new mask.
  EXPECT_EQ(traced(2, "two\n"), "two\n");
  EXPECT_EQ(traced(4, "four\n"), "");

  ASSERT_TRUE(reg::deleteValue(reg::Hive::LocalMachine, kKey, "TraceMask"));
  // With the value gone the update fails and the mask counts as empty, so even a category with all
  // bits set prints nothing.
  EXPECT_FALSE(CTraceUtil::UpdateCategoryFlags());
  EXPECT_EQ(traced(0xFFFFFFFFu, "off\n"), "");
  EXPECT_TRUE(CTraceUtil::UpdateCategoryFlags());  // nothing changed since
}

TEST(TraceUtil, ExeNameHasNoFolderNorExtension) {
  char buffer[256];
  EXPECT_STREQ(CTraceUtil::GetExeName(buffer), "basics_tests");
}

}  // namespace
