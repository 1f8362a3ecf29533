/*
 * Provokes real faults in spawned child programs and checks what they leave behind: the text
 * report, the exit code or ending signal, and core dumps. Each child gets the test's temporary
 * folder as TMPDIR, so the test can read the results there once the child has ended. The cases
 * vary what stands at the report's or dump's name beforehand: an old report, a link, another
 * user's file, or a file held by another program. A separate process is needed because the fault
 * ends the one it happens in.
 */
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/process/Launch.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kReportName = "basics_crash_child.RPT";

// Starts a crash child in an environment of its own: temporary folder, registry, and no
// sanitizer handler for the signals the report takes. Its pid, or -1.
pid_t spawnChild(const std::string& tmp, const std::vector<std::string>& args, const char* program,
                 const posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // rfind with position 0 can match only at the start, so this is a prefix test. Inherited
    // entries of both names are dropped so that the ones added below have no duplicates.
    if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0) environment.push_back(entry);
  }
  environment.push_back("TMPDIR=" + tmp);
  environment.push_back("ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0");
  std::vector<char*> envp;
  // The pointers lead into the strings themselves, so they are taken after the last push_back; a
  // later one could move the strings. The null at the end is what posix_spawn stops at.
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program, actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// Runs a crash child to its end; its wait status.
int runChild(const std::string& tmp, const std::vector<std::string>& args, const char* program = BASICS_CRASH_CHILD) {
  const pid_t pid = spawnChild(tmp, args, program);
  // As a wait status, -1 reads as neither exited nor signalled, so the callers' assertions on
  // either fail.
  if (pid < 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

class ExceptionReport : public testing::Test {
 protected:
  testsupport::TempDir tmp;
  // The spawned child sees values written here: the ExitException test depends on it.
  testsupport::ScopedRegistry registry;
  std::string report() const { return tmp.read(kReportName); }
};

TEST_F(ExceptionReport, AFaultWritesTheReportAndEndsWithExitCode1) {
  struct Case {
    const char* mode;
    const char* codeLine;
    const char* function;
  };
  const Case cases[] = {
      {"null", "Exception code: C0000005 SIGSEGV ACCESS_VIOLATION\n", "faultByNullPointer"},
      {"divide", "Exception code: C0000094 SIGFPE INT_DIVIDE_BY_ZERO\n", "faultByDivision"},
      {"abort", "Exception code: 00000006 SIGABRT\n", "faultByAbort"},
  };
  for (const Case& c : cases) {
    const int status = runChild(tmp.path(), {c.mode});
    // WEXITSTATUS means something only after a normal exit, so a child killed by its signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(status)) << c.mode << " status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.mode;
    const std::string text = report();
    EXPECT_EQ(text.rfind("//============== Application start ==================\nApplication:      ", 0), 0u)
        << c.mode;
    EXPECT_NE(text.find("Version:          2."), std::string::npos) << text;
    EXPECT_NE(text.find("//=============== Exception start ===================\n"), std::string::npos);
    EXPECT_NE(text.find(c.codeLine), std::string::npos) << text;
    EXPECT_NE(text.find("\nRegisters:\nRAX:"), std::string::npos) << text;
    EXPECT_NE(text.find("CS:RIP:"), std::string::npos);
    const std::size_t stack = text.find("\nCall stack:\n");
    ASSERT_NE(stack, std::string::npos) << text;
    // Searching from the heading onwards, with "(" before and "+" after, accepts the name only as
    // a stack entry such as "(faultByDivision+", not elsewhere in the report.
    EXPECT_NE(text.find(std::string("(") + c.function + "+", stack), std::string::npos) << text;
    EXPECT_NE(text.find("//=============== Exception end ===================\n\n"), std::string::npos);
  }
}

TEST_F(ExceptionReport, WithExitExceptionFalseThePreviousHandlerRuns) {
  // Set before the child starts, so that it is in place when the fault comes. The report is still
  // written, but the child then dies of SIGSEGV instead of exiting with 1.
  ASSERT_TRUE(platform::registry::writeString(platform::registry::Hive::LocalMachine,
                                              "Software\\Corvex\\GPS Strivo\\DebugService", "ExitException", "FALSE"));
  const int status = runChild(tmp.path(), {"null"});
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_NE(report().find("ACCESS_VIOLATION"), std::string::npos);
}

TEST_F(ExceptionReport, AnEarlierReportIsKeptOnlyWhenAppendingAndSmallEnough) {
  struct Case {
    std::size_t oldBytes;
    bool append;
    bool kept;
  };
  // 131072 bytes (128 KiB) is the largest old report that is continued; one byte more and it is
  // replaced. Without append even 100 bytes are dropped.
  const Case cases[] = {{100, false, false}, {100, true, true}, {131072, true, true}, {131073, true, false}};
  for (const Case& c : cases) {
    // "OLD" counts towards the size: 100 gives 3 + 97 characters.
    const std::string old = "OLD" + std::string(c.oldBytes - 3, 'o');
    tmp.write(kReportName, old);
    std::vector<std::string> args{"null"};
    if (c.append) args.push_back("append");
    runChild(tmp.path(), args);
    const std::string text = report();
    EXPECT_EQ(text.rfind("OLD", 0) == 0, c.kept) << c.oldBytes << (c.append ? " append" : "");
    EXPECT_NE(text.find("ACCESS_VIOLATION"), std::string::npos);
  }
}

TEST_F(ExceptionReport, ALinkOrAnotherUsersFileIsNeverWritten) {
  const std::string target = tmp.write("elsewhere.txt", "untouched");
  ASSERT_EQ(::symlink(target.c_str(), tmp.file(kReportName).c_str()), 0);
  runChild(tmp.path(), {"null"});
  EXPECT_EQ(tmp.read("elsewhere.txt"), "untouched");

  ASSERT_EQ(::unlink(tmp.file(kReportName).c_str()), 0);
  // The link half above has already run when this skips.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  tmp.write(kReportName, "foreign");
  ASSERT_EQ(::chown(tmp.file(kReportName).c_str(), 65534, 65534), 0);
  runChild(tmp.path(), {"null"});
  EXPECT_EQ(report(), "foreign");
}

// A report begun afresh is a new file in the old one's place: a hard link to the old report
// keeps its bytes. A report another program holds is left as it is, whether begun afresh or
// continued, and nothing is left beside it.
TEST_F(ExceptionReport, AnOldReportIsNeverEmptiedInPlaceNorWrittenWhileHeld) {
  tmp.write(kReportName, "OLD report");
  ASSERT_EQ(::link(tmp.file(kReportName).c_str(), tmp.file("second.txt").c_str()), 0);
  runChild(tmp.path(), {"null"});
  EXPECT_NE(report().find("ACCESS_VIOLATION"), std::string::npos) << report();
  EXPECT_EQ(report().rfind("OLD", 0), std::string::npos);
  EXPECT_EQ(tmp.read("second.txt"), "OLD report") << "a hard link to the old report was emptied";

  // Removed because the folder listing below must show the report alone.
  ASSERT_EQ(::unlink(tmp.file("second.txt").c_str()), 0);
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? "continued" : "begun afresh");
    tmp.write(kReportName, "held report");
    // Declared inside the loop so that the hold ends with its pass, before the next pass writes
    // the file again.
    const platform::fs::testing::HeldByAnotherProgram there(tmp.file(kReportName));
    ASSERT_TRUE(there.holds());
    std::vector<std::string> args{"null"};
    if (append) args.push_back("append");
    const int status = runChild(tmp.path(), args);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(report(), "held report");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) names.push_back(entry.path().filename());
    // Comparing the whole listing also catches a temporary file left next to the report.
    EXPECT_EQ(names, std::vector<std::string>{kReportName});
  }
}

// A dump takes its name only where no other program holds a file of that name: a held old
// dump keeps its bytes, and the core written for it is not left behind.
TEST_F(ExceptionReport, ADumpNeverReplacesAFileAnotherProgramHolds) {
  // The dump's name holds the time, so it is known only at run time. The child prints the name and
  // waits for a byte; meanwhile the test puts a held file at that name.
  int toChild[2];
  int fromChild[2];
  // Close-on-exec keeps the original pipe ends out of the child, while the copies made by dup2
  // lose the flag and stay open as its standard input and output.
  ASSERT_EQ(::pipe2(toChild, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(fromChild, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  const pid_t child = spawnChild(tmp.path(), {"0", "wait"}, BASICS_DUMP_CHILD, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  ASSERT_GT(child, 0);
  std::string base;
  // The parent's copy of the write end is closed by now, so a child that ends early gives end of
  // file and an empty base rather than an endless read.
  for (char c; ::read(fromChild[0], &c, 1) == 1 && c != '\n';) base += c;
  ::close(fromChild[0]);
  ASSERT_FALSE(base.empty());
  const std::string dump = tmp.write(base + ".dmp", "an old dump");
  {
    const platform::fs::testing::HeldByAnotherProgram there(dump);
    ASSERT_TRUE(there.holds());
    // The old dump is in place and held, so the child may go on to its fault.
    ASSERT_EQ(::write(toChild[1], "!", 1), 1);
    ::close(toChild[1]);
    int status = 0;
    // Waiting inside the block keeps the file held until the child has ended.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
  }
  EXPECT_EQ(tmp.read(base + ".dmp"), "an old dump");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{base + ".dmp"}) << "a core was left beside it";
}

TEST_F(ExceptionReport, DumpType3LeavesThreeCoresThatGdbLoads) {
  const int status = runChild(tmp.path(), {"3"}, BASICS_DUMP_CHILD);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;  // after the dumps, the default action
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) names.push_back(entry.path().filename());
  // A directory lists its entries in no particular order. Sorted, "." comes before "_", so the
  // plain dump is first, then _DATASEG, then _FULLMEM.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 3u);
  // Cuts off the four characters of ".dmp".
  const std::string base = names[0].substr(0, names[0].size() - 4);
  EXPECT_EQ(base.rfind("basics_dump_child_", 0), 0u) << base;
  // Only the length is compared: the placeholder letters stand for the 14 digits of the time.
  EXPECT_EQ(base.size(), std::string("basics_dump_child_YYYYMMDDhhmmss").size()) << base;
  EXPECT_EQ(names[0], base + ".dmp");
  EXPECT_EQ(names[1], base + "_DATASEG.dmp");
  EXPECT_EQ(names[2], base + "_FULLMEM.dmp");
  for (const auto& dump : names) {
    // -nx keeps gdb's start-up files out of the run. The exit code alone would not show a usable
    // stack, so the faulting function must also appear in the backtrace.
    const auto loaded = platform::process::run(
        "/usr/bin/gdb", {"--batch", "-nx", "-ex", "bt", BASICS_DUMP_CHILD, tmp.file(dump)}, true);
    EXPECT_EQ(loaded.exitCode, 0) << loaded.output;
    EXPECT_NE(loaded.output.find("faultAfterDumpSetUp"), std::string::npos) << loaded.output;
  }
}

}  // namespace
