/*
 * Forks two writers that add their own keys to one section of a shared file, then checks from the
 * parent that every key, every value and the leading comment line survived.
 */
#include "platform/profile/PrivateProfile.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace platform::profile {
namespace {

constexpr int kWritesPerProcess = 200;

// Each writer owns its keys; any lost update shows as a missing key.
void writeKeys(const std::string& file, const std::string& prefix) {
  for (int i = 0; i < kWritesPerProcess; ++i)
    if (!writeInt(file, "Shared", prefix + std::to_string(i), i)) ::_exit(2);
}

TEST(ProfileConcurrencyTest, TwoProcessesWritingOneFileLoseNothing) {
  testsupport::TempDir dir;
  const std::string file = dir.write("shared.ini", "; shared by two programs\r\n");
  pid_t writers[2];
  const char* prefixes[2] = {"A", "B"};
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    // The child leaves through _exit, so it runs neither dir's destructor nor the parent's checks
    // below.
    if (writers[w] == 0) {
      writeKeys(file, prefixes[w]);
      ::_exit(0);
    }
  }
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Two writers of 200 keys each, A0 to A199 and B0 to B199, must leave 400.
  EXPECT_EQ(keyNames(file, "Shared").size(), 2u * kWritesPerProcess);
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < kWritesPerProcess; ++i)
      ASSERT_EQ(getInt(file, "Shared", prefixes[w] + std::to_string(i), -1), i);
  EXPECT_EQ(dir.read("shared.ini").rfind("; shared by two programs\r\n", 0), 0u);
}

}  // namespace
}  // namespace platform::profile
