/*
 * Tests the running of command lines: substitution of variables, places of syntax errors,
 * splitting into words, time-outs and the abort of all executions. A Recorder is both the receiver
 * of the outcome and the parameter passed through, and a test waits on it until an execution was
 * notified and released. The time-out and abort tests start real processes but measure their
 * limits on a manual clock.
 */
#include "Components/Basics/CommandLineExecutor.h"
#include "Components/Basics/CommandWords.h"
#include "platform/process/Clock.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

namespace proc = platform::process;

struct Outcome {
  unsigned long state = 0;
  CString command;
  CString message;
  // Starts at -2 because -1 (no error) and 0 are real results, so an outcome that never arrived
  // cannot pass for one.
  long errorPosition = -2;
  std::uint64_t tick = 0;
};

class Recorder : public ICommandLineExecutorNotify, public ICommandLineExecutorNotifyParam {
 public:
  void OnExecutorFinished(unsigned long state, const CString& command, const CString& message, long errorPosition,
                          ICommandLineExecutorNotifyParam* parameter) override {
    std::lock_guard<std::mutex> lock(mutex_);
    outcomes_.push_back({state, command, message, errorPosition, proc::clock().tickMs()});
    EXPECT_EQ(parameter, this);
    // The new outcome is already stored, so the counts differ by one: 0 releases at the first
    // notice, 1 at the second.
    EXPECT_EQ(releases_, outcomes_.size() - 1);  // the parameter is released after the notice
    arrived_.notify_all();
  }
  void Release() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++releases_;
    arrived_.notify_all();
  }
  // The outcome of the n-th execution once it was notified and released.
  Outcome waitFor(std::size_t n) {
    // Waits for the release as well as the outcome. Returning after the outcome alone would let
    // the test destroy the recorder while Release is still to be called on it. n counts from 1;
    // when no outcome came in time, the default one with state 0 is returned.
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return outcomes_.size() >= n && releases_ >= n; });
    return outcomes_.size() >= n ? outcomes_[n - 1] : Outcome{};
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Outcome> outcomes_;
  std::size_t releases_ = 0;
};

TEST(CommandLineExecutor, SubstitutionFindsLowerCaseNamesAndPlacesSyntaxErrors) {
  struct Case {
    const char* command;
    unsigned long state;
    long errorPosition;
    const char* commandOrMessage;
  };
  // Positions count from 0. The unknown name in "$(nosuch)x" is reported at its closing bracket,
  // 8, the unclosed "$(product" at the end of the text, 9, and "run (1)" at its bare opening
  // bracket, 4. The product variables come from the path given to the constructor: "/bin/" and
  // "true".
  const Case cases[] = {
      {"$(productpath)true", 1, -1, "/bin/true"},
      {"/bin/$(PRODUCTNAME)", 1, -1, "/bin/true"},
      {"$(nosuch)x", 3, 8, "Could not execute command, syntax error near character 8"},
      {"$x", 3, 1, "Could not execute command, syntax error near character 1"},
      {"$(product", 3, 9, "Could not execute command, syntax error near character 9"},
      {"run (1) $(productname)", 3, 4, "Could not execute command, syntax error near character 4"},
      {"$(MyVar)", 3, 7, "Could not execute command, syntax error near character 7"},
      {"", 3, 0, "Could not execute command, syntax error near character 0"},
  };
  std::size_t n = 0;
  for (const Case& c : cases) {
    Recorder recorder;
    CCommandLineExecutor executor("/bin/true", &recorder);
    // Added with capitals, this name is not found even when the command spells it the same way,
    // and the error lies at 7. $(PRODUCTNAME) does work, so names to be added must be in lower
    // case.
    executor.AddVariableArgument("MyVar", "value");
    const int started = executor.Execute(c.command, 60000, &recorder);
    // A refused command is notified too, so waiting is right whether or not a process was started.
    const Outcome outcome = recorder.waitFor(1);
    ++n;
    EXPECT_EQ(started != 0, c.state == 1) << c.command;
    EXPECT_EQ(outcome.state, c.state) << c.command;
    EXPECT_EQ(outcome.errorPosition, c.errorPosition) << c.command;
    // A successful run reports the command after substitution, a refused one its message.
    EXPECT_EQ(c.state == 1 ? outcome.command : outcome.message, c.commandOrMessage) << c.command;
  }
  EXPECT_EQ(n, std::size(cases));
}

TEST(CommandLineExecutor, ExecutionsThatNeverStartAreNotifiedAtOnce) {
  struct Case {
    const char* command;
    unsigned long state;
    const char* message;
  };
  // With an empty product path the first command becomes an empty text: its syntax is valid but
  // there is nothing to run, which gives state 2. The second passes the syntax check and fails at
  // the start, so the system's error text is reported with state 3.
  const Case cases[] = {
      {"$(productname)", 2, "Could not execute command, but syntax seems to be valid."},
      {"/nonexistent/tool.exe -x", 3, "No such file or directory"},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    CCommandLineExecutor executor("", &recorder);
    EXPECT_EQ(executor.Execute(c.command, 1000, &recorder), 0) << c.command;
    const Outcome outcome = recorder.waitFor(1);
    EXPECT_EQ(outcome.state, c.state) << c.command;
    EXPECT_EQ(outcome.message, c.message) << c.command;
  }
}

TEST(CommandLineExecutor, AValueWithBlanksAndASemicolonStaysOneArgumentAndNoShellRuns) {
  testsupport::TempDir dir;
  Recorder recorder;
  CCommandLineExecutor executor("/usr/bin/touch", &recorder);
  // If the value were split at its blanks, touch would get several paths and the listing below
  // would show other names. As one argument it creates a single file called "a b; rm x".
  executor.AddVariableArgument("target", dir.path() + "/a b; rm x");
  dir.write("x", "keep");
  ASSERT_NE(executor.Execute("$(product) $(target)", 60000, &recorder), 0);
  // The file is sure to be there only after the process has ended, so the listing waits for the
  // outcome.
  EXPECT_EQ(recorder.waitFor(1).state, 1u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  // A directory is listed in no fixed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a b; rm x", "x"}));
}

TEST(CommandWords, SplitsByTheWindowsQuotingRules) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // Two backslashes before a quote give one backslash and the quote still opens a quoted part; a
  // single one makes the quote a plain character. Backslashes elsewhere stay as they are, an empty
  // pair of quotes gives an empty word, and a doubled quote inside quotes gives one quote.
  const Case cases[] = {
      {"C:\\Apps\\tool.exe a b", {"C:\\Apps\\tool.exe", "a", "b"}},
      {"\"C:\\Program Files\\t.exe\" \"x y\" z", {"C:\\Program Files\\t.exe", "x y", "z"}},
      {"p a\\\\\"b c\" d", {"p", "a\\b c", "d"}},
      {"p a\\\"b", {"p", "a\"b"}},
      {"p a\\b \"\"", {"p", "a\\b", ""}},
      {"p \"a\"\"b\"", {"p", "a\"b"}},
  };
  for (const Case& c : cases) {
    std::vector<basics::CommandPiece> pieces;
    // Each character becomes a piece of its own, so words and quoting must carry on across the
    // borders of pieces.
    for (const char* at = c.line; *at; ++at) pieces.push_back({std::string(1, *at), false});
    EXPECT_EQ(basics::splitCommandWords(pieces), c.words) << c.line;
  }
}

class Watched : public testing::Test {
 protected:
  proc::ManualClock clock;
  proc::ScopedClock scoped{clock};
};

TEST_F(Watched, AProcessBeyondItsClampedTimeOutIsKilledWithState4) {
  struct Case {
    std::uint32_t timeoutMs;
    std::uint64_t killedAfterMs;
    const char* message;
  };
  // Limits are clamped to the range from 10 s to two hours: 1000 ms is raised to 10000, and 3 *
  // 3600 * 1000 = 10800000 ms is cut to 7200000. The message names the clamped limit in seconds.
  const Case cases[] = {
      {1000, 10000, "Terminated process, it exceeded the time out limit of 10sec."},
      {3 * 3600 * 1000, 7200000, "Terminated process, it exceeded the time out limit of 7200sec."},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    CCommandLineExecutor executor("", &recorder);
    const std::uint64_t start = clock.tickMs();
    ASSERT_NE(executor.Execute("sleep 600", c.timeoutMs, &recorder), 0);
    const Outcome outcome = recorder.waitFor(1);
    EXPECT_EQ(outcome.state, 4u);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.tick - start, c.killedAfterMs);
  }
}

// An abort is never undone, so it runs in a child process of its own.
TEST_F(Watched, AnAbortEndsWatchedProcessesAndEveryLaterOneAtOnce) {
  // This style runs the test program anew for the child instead of only forking, which matters as
  // threads may already be running in this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can report only through its exit code, so ok gathers the checks. The first process
  // must end before tick 60000, by the abort and not by its time-out; the second, started after
  // the abort, must end without the clock moving at all.
  EXPECT_EXIT(
      {
        proc::ManualClock childClock;
        proc::ScopedClock childScoped(childClock);
        Recorder recorder;
        CCommandLineExecutor executor("", &recorder);
        bool ok = executor.Execute("sleep 600", 60000, &recorder) != 0;
        CCommandLineExecutor::AbortPendingProcess();
        const Outcome first = recorder.waitFor(1);
        ok = ok && first.state == 5 && first.errorPosition == 0 &&
             first.message == "Terminated process on system shutdown." && first.tick < 60000;
        const std::uint64_t before = childClock.tickMs();
        ok = ok && executor.Execute("sleep 600", 60000, &recorder) != 0;
        const Outcome second = recorder.waitFor(2);
        ok = ok && second.state == 5 && second.tick == before;
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
