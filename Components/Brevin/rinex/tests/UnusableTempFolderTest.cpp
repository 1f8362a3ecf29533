// The process's private temporary folder is made on first use under TMPDIR: the reader copies
// a file whose lines do not end in CR LF into it, and the writer keeps its bodies there when
// neither the caller nor the user's kept temporary folder gives a place. A folder that cannot
// be made fails the open with status 1 and the conversion with E_FAIL and a text; the process
// goes on. The folder is made once per process, so each case runs this test program again
// with only its child case selected.
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/Qrd2Rinex.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"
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
constexpr const char* kChildTarget = "BREVIN_TEMP_FOLDER_CHILD_TARGET";
// The child's exit status when it saw the failure it expects: a child that ran no case exits 0.
constexpr int kChildPassed = 42;

struct Child {
  const char* testCase;      // the child case to run
  std::string file;          // what it opens or converts
  std::string target;        // where a conversion writes
  std::string temporary;     // its TMPDIR
  std::string keptTemporary;  // its TERRAK_TEMP_DIR, unset when empty
};

// Runs this program's child case; what went wrong, or empty.
std::string runChild(const Child& run) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> arguments = {self, std::string("--gtest_filter=UnusableTempFolder.") + run.testCase};
  std::vector<std::string> environment = {std::string(kChildFile) + "=" + run.file,
                                          std::string(kChildTarget) + "=" + run.target, "TMPDIR=" + run.temporary};
  if (!run.keptTemporary.empty()) environment.push_back("TERRAK_TEMP_DIR=" + run.keptTemporary);
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // The sharding of the test run must not select the child case away.
    const bool replaced = text.rfind("TMPDIR=", 0) == 0 || text.rfind("TERRAK_TEMP_DIR=", 0) == 0 ||
                          text.rfind("BREVIN_TEMP_FOLDER_", 0) == 0 || text.rfind("GTEST_", 0) == 0;
    if (!replaced) environment.push_back(text);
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
  if (!WIFEXITED(status) || WEXITSTATUS(status) != kChildPassed) return "the child did not see the failure";
  return {};
}

TEST(UnusableTempFolder, ChildOpensTheFile) {
  const char* file = std::getenv(kChildFile);
  if (file == nullptr) GTEST_SKIP() << "run by UnusableTempFolder.TheReaderAnswersStatus1";
  RinexRaw::CRinexRaw reader;
  const int status = reader.Open(file, 1);
  std::_Exit(status == RinexRaw::CRinexRaw::kCannotOpen ? kChildPassed : 1);
}

TEST(UnusableTempFolder, ChildConvertsTheFile) {
  const char* file = std::getenv(kChildFile);
  const char* target = std::getenv(kChildTarget);
  if (file == nullptr || target == nullptr) GTEST_SKIP() << "run by UnusableTempFolder.TheConverterFailsWithItsText";
  CQrd2Rinex converter;
  converter.put_TargetFileTypes(TargetFileObservation);
  CConvertedFiles produced;
  const bool failed = converter.AddSourceFile(file) == S_OK && converter.Convert(target, &produced, "") == E_FAIL;
  CString error;
  converter.get_Error(&error);
  std::_Exit(failed && !error.empty() ? kChildPassed : 1);
}

TEST(UnusableTempFolder, TheReaderAnswersStatus1) {
  testsupport::TempDir dir;
  std::string lineFeeds = rinextest::contents(rinextest::kGnss + "obs/delf0010.21o");
  ASSERT_EQ(lineFeeds.find('\r'), std::string::npos);
  const std::string file = dir.write("delf0010.21o", lineFeeds);
  const std::string inTheWay = dir.write("plain-file", "not a folder");

  EXPECT_EQ(runChild({"ChildOpensTheFile", file, "", dir.file("missing/folder"), ""}), "");
  EXPECT_EQ(runChild({"ChildOpensTheFile", file, "", inTheWay, ""}), "");
  // The same child with a usable folder opens the file: the cases above fail for the folder.
  EXPECT_EQ(runChild({"ChildOpensTheFile", file, "", dir.path(), ""}), "the child did not see the failure");

  // A folder this user may not write to: as root every folder is writable, so the child runs
  // as an unprivileged user.
  std::filesystem::create_directory(dir.file("locked"));
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir.path()));
  ::chmod(dir.file("locked").c_str(), 0555);
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged(
      [&] { return runChild({"ChildOpensTheFile", file, "", dir.file("locked"), ""}); });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user";
  EXPECT_EQ(run.failures, "");
}

TEST(UnusableTempFolder, TheConverterFailsWithItsText) {
  testsupport::TempDir dir;
  const qrdgen::Output raw = rawtest::generated(rawtest::options(qrdgen::Generation::Older, 30));
  const std::string file = rawtest::save(dir, "0.o00", raw.bytes);
  const std::string inTheWay = dir.write("plain-file", "not a folder");
  // Neither the user's kept folder (a file stands at its name) nor the process's own can be had.
  EXPECT_EQ(runChild({"ChildConvertsTheFile", file, dir.file("out"), dir.file("missing"), inTheWay}), "");
  // With the process's folder to fall back on, the same conversion succeeds.
  EXPECT_EQ(runChild({"ChildConvertsTheFile", file, dir.file("out"), dir.path(), inTheWay}),
            "the child did not see the failure");
}

}  // namespace
