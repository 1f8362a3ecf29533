#include "data-exchange/application/startup/ProgramPath.h"

#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::registry::Hive;

TEST(VexaProgramPath, NumbersAfterTheHighestAndKeepsOneEntryPerPath) {
  testsupport::ScopedRegistry registry;
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kVexaProgramKey, "Path1", "/opt/a/Vexa"));
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kVexaProgramKey, "Path3", "/opt/b/Vexa"));
  ASSERT_TRUE(platform::registry::writeDword(Hive::LocalMachine, kVexaProgramKey, "Path9", 1));

  EXPECT_TRUE(RecordProgramPath("/opt/c/Vexa"));
  EXPECT_EQ(platform::registry::readString(Hive::LocalMachine, kVexaProgramKey, "Path4"), "/opt/c/Vexa");
  // The same path in another letter case adds none.
  EXPECT_FALSE(RecordProgramPath("/OPT/B/vexa"));
  EXPECT_EQ(platform::registry::valueNames(Hive::LocalMachine, kVexaProgramKey).size(), 4u);
}

TEST(VexaProgramPath, FirstValueAndNamesEndingInOtherCharacters) {
  testsupport::ScopedRegistry registry;
  EXPECT_TRUE(RecordProgramPath("/opt/a/Vexa"));
  EXPECT_EQ(platform::registry::readString(Hive::LocalMachine, kVexaProgramKey, "Path1"), "/opt/a/Vexa");
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kVexaProgramKey, "Path7)", "/opt/b/Vexa"));
  EXPECT_TRUE(RecordProgramPath("/opt/c/Vexa"));
  EXPECT_EQ(platform::registry::readString(Hive::LocalMachine, kVexaProgramKey, "Path8"), "/opt/c/Vexa");
  EXPECT_FALSE(RecordProgramPath(""));
}

}  // namespace
