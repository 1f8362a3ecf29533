// Tool groups and user tools, including two processes adding at once.

#include "settings/tests/UlmIniFixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Adding the same path and program file again succeeds but changes nothing, so the first name,
// Converter, stays. The same program file under another path is a different tool and takes slot 2.
TEST_F(UlmIniTest, AUserToolIsKnownByItsPathAndProgramFile) {
  writeIni();
  EXPECT_TRUE(CUlmIni::AddUserTool("Tools", "Converter", "/opt/conv", "conv"));
  EXPECT_TRUE(CUlmIni::AddUserTool("Tools", "Converter again", "/opt/conv", "conv"));
  EXPECT_EQ(CUlmIni::GetToolCount("Tools"), 1u);
  EXPECT_EQ(value("INSTALLED_Tools", "Name1"), "Converter");

  EXPECT_TRUE(CUlmIni::AddUserTool("Tools", "Converter 2", "/opt/conv2", "conv"));
  EXPECT_EQ(CUlmIni::GetToolCount("Tools"), 2u);
  EXPECT_EQ(value("INSTALLED_Tools", "Path2"), "/opt/conv2");
  EXPECT_EQ(value("INSTALLED_Tools", "ExeName2"), "conv");

  std::vector<std::string> tools;
  ASSERT_TRUE(CUlmIni::GetInstalledTools("Tools", tools));
  EXPECT_EQ(tools, (std::vector<std::string>{"Converter", "Converter 2"}));
}

// The arguments are checked before anything is written, so a refused tool leaves neither a count
// nor a single key. A line break would split a value over two lines of the file, and a comma would
// split a group name in the group list.
TEST_F(UlmIniTest, AnIncompleteToolIsNotWrittenAtAll) {
  writeIni();
  const struct {
    const char* group;
    const char* name;
    const char* path;
    const char* exe;
  } cases[] = {
      {"Tools", nullptr, "/p", "e"}, {"Tools", "N", nullptr, "e"}, {"Tools", "N", "/p", nullptr},
      {"Tools", "", "/p", "e"},      {"Tools", "N", "/p", "bad\nname"},
      {nullptr, "N", "/p", "e"},     {"", "N", "/p", "e"},           {"A,B", "N", "/p", "e"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(CUlmIni::AddUserTool(c.group, c.name, c.path, c.exe));
    EXPECT_EQ(CUlmIni::GetToolCount("Tools"), 0u);
    EXPECT_EQ(value("INSTALLED_Tools", "Name1"), "<missing>");
    EXPECT_EQ(value("INSTALLED_Tools", "Path1"), "<missing>");
  }
}

// A group already listed is not listed twice; only its menu text is replaced.
TEST_F(UlmIniTest, ToolGroupsAndTheirMenuTexts) {
  writeIni("[AVAILABLE_GROUPS]\r\nList=Survey\r\n[MENUITEM_Survey]\r\nText=Old text\r\n");
  ASSERT_TRUE(CUlmIni::AddToolGroup("Survey", "New text"));
  EXPECT_EQ(value("AVAILABLE_GROUPS", "List"), "Survey");
  EXPECT_EQ(CUlmIni::GetMenuText("Survey"), "New text");

  // Without a text the group's own name serves as the menu text.
  ASSERT_TRUE(CUlmIni::AddToolGroup("GNSS", nullptr));
  EXPECT_EQ(value("AVAILABLE_GROUPS", "List"), "Survey,GNSS");
  EXPECT_EQ(CUlmIni::GetMenuText("GNSS"), "GNSS");
  std::vector<std::string> groups;
  ASSERT_TRUE(CUlmIni::GetAvailableGroups(groups));
  EXPECT_EQ(groups, (std::vector<std::string>{"Survey", "GNSS"}));

  // Stored in the list, "A,B" would read back as two groups.
  EXPECT_FALSE(CUlmIni::AddToolGroup("A,B", "x"));
  EXPECT_FALSE(CUlmIni::AddToolGroup(nullptr, "x"));
  EXPECT_EQ(value("AVAILABLE_GROUPS", "List"), "Survey,GNSS");

  // GetToolSettings is given no group: the tool is found by its name alone.
  ASSERT_TRUE(CUlmIni::AddUserTool("GNSS", "Rinex", "/opt/rnx", "rnx"));
  std::string path;
  std::string exe;
  ASSERT_TRUE(CUlmIni::GetToolSettings("Rinex", path, exe));
  EXPECT_EQ(path, "/opt/rnx");
  EXPECT_EQ(exe, "rnx");
  EXPECT_FALSE(CUlmIni::GetToolSettings("Nothing", path, exe));
}

// Two installers adding tools to one group at the same time must not take the same number.
TEST_F(UlmIniTest, ToolsAddedByTwoProcessesAtOnceAreAllKept) {
  writeIni();
  // Loading before the fork gives both processes the same filled store, so they compete only in
  // adding.
  ASSERT_TRUE(CUlmIni::Initialize());
  constexpr int kPerProcess = 15;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const std::string who = child == 0 ? "child" : "parent";
  bool allAdded = true;
  for (int i = 0; i < kPerProcess; ++i) {
    const std::string name = who + std::to_string(i);
    // The call stands before the &&, so one failure does not keep the later tools from being
    // added.
    allAdded = CUlmIni::AddUserTool("Tools", name.c_str(), ("/opt/" + name).c_str(), "tool") && allAdded;
  }
  // The child leaves through _exit and so runs neither the fixture's destructors nor the test
  // program's reporting; its result travels in the exit status.
  if (child == 0) ::_exit(allAdded ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(allAdded);
  // The child has ended by now, so the count is final: 2 * 15 = 30.
  EXPECT_EQ(CUlmIni::GetToolCount("Tools"), 2u * kPerProcess);
}

}  // namespace
