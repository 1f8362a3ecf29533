/*
 * Starts real programs through run() and startDetached() and checks what comes back: exit code,
 * captured output, working folder, dropped descriptors and the error text of a failed start. A
 * helper scans /proc for children left unreaped. The last tests ask executableFolder() where the
 * running program lies, one of them from a second process that runs a copy of this test binary and
 * answers through a file.
 */
#include "platform/process/Launch.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <dirent.h>
#include <fstream>
#include <thread>

namespace platform::process {
namespace {

// Children of this process that have ended but were never collected.
int zombieChildren() {
  int zombies = 0;
  DIR* proc = ::opendir("/proc");
  // Without /proc the body never runs and the count stays 0.
  while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The command name may itself hold blanks and parentheses, so the fields are counted from the
    // last ')': in "42 (a) b) Z 7" the state stands two bytes behind it and the parent id follows.
    // The entry "." leads to the system-wide stat file, whose first line has no ')' and is
    // skipped.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 4 >= line.size()) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 2, "%c %d", &state, &parent) == 2 && state == 'Z' &&
        parent == ::getpid())
      ++zombies;
  }
  if (proc) ::closedir(proc);
  return zombies;
}

TEST(LaunchTest, RunReportsExitCodeAndCapturedOutput) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string output;
  };
  // The first case expects both output streams in one string, in the order written. The second
  // prints a '|' after each argument, which shows that blanks, an empty argument, quotes and $HOME
  // arrive untouched; "sh" merely fills $0.
  const Case cases[] = {
      {{"-c", "echo out; echo err >&2; exit 3"}, 3, "out\nerr\n"},
      {{"-c", "printf '%s|' \"$@\"", "sh", "a b", "", "'quoted' $HOME;"}, 0, "a b||'quoted' $HOME;|"},
  };
  for (const auto& c : cases) {
    const LaunchResult result = run("/bin/sh", c.args, true);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.output, c.output);
  }
}

TEST(LaunchTest, InheritableDescriptorsStayWithTheCaller) {
  testsupport::TempDir dir;
  const int fd = ::open(dir.write("held", "x").c_str(), O_RDONLY);  // no O_CLOEXEC on purpose
  ASSERT_GE(fd, 3);
  // The descriptor stays open here until run() has returned and would survive an exec, so "closed"
  // can only come from the way the child is started.
  const std::string probe = "test -e /proc/self/fd/" + std::to_string(fd) + " && echo open || echo closed";
  const LaunchResult result = run("/bin/sh", {"-c", probe}, true);
  ::close(fd);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.output, "closed\n");
}

TEST(LaunchTest, RunStartsInTheWorkingFolder) {
  testsupport::TempDir dir;
  const LaunchResult result = run("/bin/pwd", {}, true, dir.path());
  ASSERT_TRUE(result.ok) << result.error;
  // pwd prints the folder with links resolved, so the expected path is resolved too.
  char real[4096];
  ASSERT_NE(::realpath(dir.path().c_str(), real), nullptr);
  EXPECT_EQ(result.output, std::string(real) + "\n");
}

TEST(LaunchTest, FailuresNameTheProgramAndTheReason) {
  testsupport::TempDir dir;
  const std::string notExecutable = dir.write("data.txt", "x");
  struct Case {
    std::string program;
    std::string folder;
    std::string reasonPart;
  };
  // In the last case the program is fine and the working folder is missing, so the error must name
  // both.
  const Case cases[] = {
      {dir.file("missing"), "", "No such file"},
      {notExecutable, "", "Permission denied"},
      {dir.path(), "", "folder"},
      {"/bin/true", dir.file("gone"), dir.file("gone")},
  };
  for (const auto& c : cases) {
    // A detached start has to report the same reasons, so it must learn of the failure before it
    // returns.
    for (const LaunchResult& result : {run(c.program, {}, false, c.folder), startDetached(c.program, {}, c.folder)}) {
      EXPECT_FALSE(result.ok) << c.program;
      EXPECT_NE(result.error.find(c.program), std::string::npos) << result.error;
      EXPECT_NE(result.error.find(c.reasonPart), std::string::npos) << result.error;
    }
  }
}

TEST(LaunchTest, DetachedChildRunsAndLeavesNoZombie) {
  testsupport::TempDir dir;
  const std::string marker = dir.file("started");
  ASSERT_TRUE(startDetached("/bin/sh", {"-c", "echo done > \"$0\"", marker}).ok);
  // Give the child every chance to run and be collected; only the outcome is checked.
  for (int i = 0; i < 1000 && (::access(marker.c_str(), F_OK) != 0 || zombieChildren() > 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(dir.read("started"), "done\n");
  EXPECT_EQ(zombieChildren(), 0);
}

TEST(LaunchTest, ExecutableFolderHoldsThisProgram) {
  const std::string folder = executableFolder();
  struct stat st{};
  EXPECT_EQ(::stat((folder + "/platform_process_tests").c_str(), &st), 0) << folder;
}

// A copy of this test program in a folder named in GBK bytes (a suite installed there) tells
// that folder by its bytes, as the kernel names the executable.
TEST(LaunchTest, ExecutableFolderNamedInGbkBytesIsTakenByItsBytes) {
  // The branch taken in the copy: it writes its answer and leaves. Without it the copy would make
  // and start yet another copy.
  if (const char* answer = std::getenv("TERRAK_TEST_EXECUTABLE_FOLDER_ANSWER")) {
    std::ofstream(answer, std::ios::binary) << executableFolder();
    return;
  }
  testsupport::TempDir dir;
  const std::string folder = dir.path() + "/\xB2\xE2\xC1\xBF";  // 测量 in GBK bytes
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string copy = folder + "/program";
  // A hard link is enough where the file system allows it, else the bytes are copied. A symbolic
  // link would not do, as the kernel names the executable by the link's target.
  if (::link(executablePath().c_str(), copy.c_str()) != 0) {
    std::ifstream in(executablePath(), std::ios::binary);
    std::ofstream(copy, std::ios::binary) << in.rdbuf();
    ASSERT_EQ(::chmod(copy.c_str(), 0700), 0);
  }
  const std::string answer = dir.file("answer");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("TERRAK_TEST_EXECUTABLE_FOLDER_ANSWER", answer.c_str(), 1);
    ::execl(copy.c_str(), copy.c_str(), "--gtest_filter=LaunchTest.ExecutableFolderNamedInGbkBytesIsTakenByItsBytes",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child leaves with 127 when exec fails, so 0 shows that the copy ran and its test passed.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(dir.read("answer"), folder);
}

}  // namespace
}  // namespace platform::process
