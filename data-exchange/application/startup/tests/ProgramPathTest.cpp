#include "data-exchange/application/startup/ProgramPath.h"

#include "platform/fs/StoredPath.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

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

// Kept as the stored-path codec keeps paths: a folder in UTF-8 that GBK holds as its GBK text
// (as a program of code page 936 reads it), one in GBK bytes, one GBK cannot hold and one
// holding a '\' each escaped; every value reads back as the very program.
TEST(VexaProgramPath, EachPathIsKeptSoThatItReadsBackAsItself) {
  testsupport::ScopedRegistry registry;
  testsupport::TempDir dir;
  const std::string folders[] = {"测量", "\xB2\xE2\xC1\xBF", "a\xF0\x9F\x93\x8D", "x\\y", "\xFF\x80"};
  int number = 0;
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    const std::string program = dir.write(folder + "/Vexa", "");
    ASSERT_TRUE(RecordProgramPath(program));
    const std::optional<std::string> stored =
        platform::registry::readString(Hive::LocalMachine, kVexaProgramKey, "Path" + std::to_string(++number));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(platform::fs::pathFromStoredText(*stored), std::filesystem::path(program)) << *stored;
  }
  EXPECT_NE(platform::registry::readString(Hive::LocalMachine, kVexaProgramKey, "Path1")->find("\xB2\xE2\xC1\xBF"),
            std::string::npos)
      << "测量 as its GBK text";
  EXPECT_FALSE(RecordProgramPath(dir.file("测量/Vexa"))) << "kept once";
}

}  // namespace
