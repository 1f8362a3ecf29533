// A tmpfs that could not be mounted is never filled: its folder lies on a disk of the machine.
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SmallTmpfs, FillsNothingWhereNoneWasMounted) {
  testsupport::TempDir dir;
  const testsupport::SmallTmpfs refused(dir.path() + "/disk", "size=not-a-size");
  ASSERT_FALSE(refused.mounted());
  refused.fill();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/disk"));
}

TEST(SmallTmpfs, FillsItsOwnFileSystemToTheLastByte) {
  testsupport::TempDir dir;
  const testsupport::SmallTmpfs tmpfs(dir.path() + "/full", "size=16k");
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of the test's own: " << tmpfs.why();
  tmpfs.fill();
  EXPECT_FALSE(std::filesystem::is_empty(dir.path() + "/full"));
  std::FILE* more = std::fopen((dir.path() + "/full/more").c_str(), "wb");
  ASSERT_NE(more, nullptr);
  const bool written = std::fputc('m', more) != EOF && std::fflush(more) == 0;
  std::fclose(more);
  EXPECT_FALSE(written);
}

}  // namespace
