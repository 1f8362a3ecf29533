// The reader copies a file whose lines do not end in CR LF into the process's private temporary
// folder, made on first use under TMPDIR. A folder that cannot be made fails the open with
// status 1, as any file the reader cannot open; the process goes on. The folder is made once
// per process, so each case runs this test program again with only the child case selected.
#include "Components/Brevin/rinex/RinexRaw.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildFile = "BREVIN_TEMP_FOLDER_CHILD_FILE";
// The child's exit status when its open gave status 1: a child that ran no case exits 0.
constexpr int kChildPassed = 42;

// Runs this program's child case on file with TMPDIR := temporary; what went wrong, or empty.
std::string runChild(const std::string& file, const std::string& temporary) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> arguments = {self, "--gtest_filter=RinexReaderTempFolder.ChildOpensTheFile"};
  std::vector<std::string> environment = {std::string(kChildFile) + "=" + file, "TMPDIR=" + temporary};
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // The sharding of the test run must not select the child case away.
    if (text.rfind("TMPDIR=", 0) != 0 && text.rfind(kChildFile, 0) != 0 && text.rfind("GTEST_", 0) != 0)
      environment.push_back(text);
  }
  std::vector<char*> argv, envp;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The child's report would read like this program's own: it goes nowhere.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&quiet, 1, 2);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, self.c_str(), &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return "cannot start";
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return "lost the child";
  if (WIFSIGNALED(status)) return "the child died of signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != kChildPassed) return "the child's open did not give status 1";
  return {};
}

TEST(RinexReaderTempFolder, ChildOpensTheFile) {
  const char* file = std::getenv(kChildFile);
  if (file == nullptr) GTEST_SKIP() << "run by RinexReaderTempFolder.UnusableFolderFailsTheOpen";
  RinexRaw::CRinexRaw reader;
  const int status = reader.Open(file, 1);
  std::_Exit(status == RinexRaw::CRinexRaw::kCannotOpen ? kChildPassed : 1);
}

TEST(RinexReaderTempFolder, UnusableFolderFailsTheOpen) {
  testsupport::TempDir dir;
  std::string lineFeeds = rinextest::contents(rinextest::kGnss + "obs/delf0010.21o");
  ASSERT_EQ(lineFeeds.find('\r'), std::string::npos);
  const std::string file = dir.write("delf0010.21o", lineFeeds);
  const std::string inTheWay = dir.write("plain-file", "not a folder");

  EXPECT_EQ(runChild(file, dir.file("missing/folder")), "");
  EXPECT_EQ(runChild(file, inTheWay), "");
  // The same child with a usable folder opens the file: the cases above fail for the folder.
  EXPECT_EQ(runChild(file, dir.path()), "the child's open did not give status 1");

  // A folder this user may not write to: as root every folder is writable, so the child runs
  // as an unprivileged user.
  std::filesystem::create_directory(dir.file("locked"));
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir.path()));
  ::chmod(dir.file("locked").c_str(), 0555);
  const testsupport::UnprivilegedRun run =
      testsupport::runUnprivileged([&] { return runChild(file, dir.file("locked")); });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user";
  EXPECT_EQ(run.failures, "");
}

}  // namespace
