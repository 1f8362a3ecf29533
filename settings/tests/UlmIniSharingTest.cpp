// ulm.ini shared by an installer running as root and a program of a desktop user: both take
// the file's own lock, so neither loses nor mixes the other's tools, and a user may save a
// shared file in a folder only root may change. Group names in GBK are scanned whole.

#include "settings/tests/UlmIniFixture.h"

#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

namespace {

constexpr unsigned kPerUser = 30;

std::string toolName(const std::string& who, unsigned i) { return who + std::to_string(i); }

// What went wrong, empty when every tool was added.
std::string addTools(const std::string& who) {
  for (unsigned i = 0; i < kPerUser; ++i) {
    const std::string name = toolName(who, i);
    if (!CUlmIni::AddUserTool("Tools", name.c_str(), ("/opt/" + name).c_str(), "tool")) return "cannot add " + name;
  }
  return "";
}

class UlmIniSharingTest : public UlmIniTest {
 protected:
  // The suite folder open to the unprivileged user, ulm.ini writable for it.
  void shareWithAUser(mode_t globalFolderMode) {
    writeIni();
    ASSERT_EQ(::chmod(suite_.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(suite_.file("Global").c_str(), globalFolderMode), 0);
    ASSERT_EQ(::chmod(iniPath().c_str(), 0666), 0);
    ASSERT_TRUE(CUlmIni::Initialize());
  }

  // Every slot holds one whole tool: name, its path and its program file.
  std::set<std::string> toolsInSlots() {
    std::set<std::string> names;
    const unsigned count = CUlmIni::GetToolCount("Tools");
    for (unsigned n = 1; n <= count; ++n) {
      const std::string name = value("INSTALLED_Tools", "Name" + std::to_string(n));
      EXPECT_EQ(value("INSTALLED_Tools", "Path" + std::to_string(n)), "/opt/" + name) << "slot " << n << " is mixed";
      EXPECT_EQ(value("INSTALLED_Tools", "ExeName" + std::to_string(n)), "tool") << "slot " << n;
      names.insert(name);
    }
    return names;
  }
};

TEST_F(UlmIniSharingTest, ToolsAddedByTwoUsersAtOnceAreAllKept) {
  shareWithAUser(0777);
  // The installer adds its tools in a process of its own while the user's process adds too.
  const pid_t installer = ::fork();
  ASSERT_GE(installer, 0);
  if (installer == 0) ::_exit(addTools("root").empty() ? 0 : 1);
  const testsupport::UnprivilegedRun user = testsupport::runUnprivileged([] { return addTools("user"); });
  int installerStatus = 0;
  ASSERT_EQ(::waitpid(installer, &installerStatus, 0), installer);
  if (!user.ran) GTEST_SKIP() << "no unprivileged user can be taken here";
  EXPECT_TRUE(WIFEXITED(installerStatus) && WEXITSTATUS(installerStatus) == 0);
  EXPECT_EQ(user.failures, "");

  std::set<std::string> expected;
  for (unsigned i = 0; i < kPerUser; ++i) expected.insert({toolName("root", i), toolName("user", i)});
  EXPECT_EQ(CUlmIni::GetToolCount("Tools"), 2 * kPerUser);
  EXPECT_EQ(toolsInSlots(), expected);
}

TEST_F(UlmIniSharingTest, AUserAddsToolsToAFileInAFolderOnlyRootMayChange) {
  shareWithAUser(0755);
  ASSERT_TRUE(CUlmIni::AddUserTool("Tools", "root0", "/opt/root0", "tool"));  // the installer's write
  const testsupport::UnprivilegedRun user = testsupport::runUnprivileged([]() -> std::string {
    for (const char* name : {"user0", "user1"})
      if (!CUlmIni::AddUserTool("Tools", name, (std::string("/opt/") + name).c_str(), "tool"))
        return std::string("cannot add ") + name;
    return "";
  });
  if (!user.ran) GTEST_SKIP() << "no unprivileged user can be taken here";
  EXPECT_EQ(user.failures, "");
  EXPECT_EQ(toolsInSlots(), (std::set<std::string>{"root0", "user0", "user1"}));
}

TEST_F(UlmIniSharingTest, AGroupWhoseNameEndsInATrailByteLikeABracketIsUsable) {
  writeIni();
  ASSERT_TRUE(CUlmIni::Initialize());
  const std::string group = "\xD6\xB8\x93\x5D";  // 指揮 in GBK: 0x5D is the trail byte of 揮
  ASSERT_TRUE(CUlmIni::AddToolGroup(group.c_str(), group.c_str()));
  ASSERT_TRUE(CUlmIni::AddUserTool(group.c_str(), "Rinex", "/opt/rnx", "rnx"));
  EXPECT_EQ(CUlmIni::GetToolCount(group.c_str()), 1u);
  EXPECT_EQ(CUlmIni::GetMenuText(group), group);
  EXPECT_FALSE(CUlmIni::AddToolGroup((group + "]").c_str(), "x"));
}

}  // namespace
