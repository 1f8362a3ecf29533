// Attaching from separate processes: copies of the Orvik host under their own names.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Components/OfficeDatabase/Orvik/OfficeProfile.h"
#include "OrvikFixture.h"

namespace {

namespace fs = std::filesystem;

// A host that stays attached until its standard input closes.
class HeldHost {
 public:
  // Starts the program with --hold, its standard input and output on pipes, and gathers what it
  // prints up to the "library 9:" line. When the constructor returns, the host has got that far or
  // has closed its output.
  explicit HeldHost(const std::string& program) {
    int input[2], output[2];
    if (::pipe(input) != 0 || ::pipe(output) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(input[0], 0);
      ::dup2(output[1], 1);
      ::close(input[1]);
      ::close(output[0]);
      ::execl(program.c_str(), program.c_str(), "--hold", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    stdin_ = input[1];
    stdout_ = ::fdopen(output[0], "r");
    char line[512];
    while (stdout_ && std::fgets(line, sizeof line, stdout_)) {
      output_ += line;
      // The host keeps its output open while it is held, so reading on for an end of file would
      // block.
      if (std::string(line).rfind("library 9:", 0) == 0) break;
    }
  }
  ~HeldHost() { end(); }
  const std::string& output() const { return output_; }
  // Closes its input: the host ends normally. Returns its exit status.
  int end() {
    // A second call finds pid_ at -1 and returns, so the destructor may follow an explicit end()
    // or kill9().
    if (pid_ <= 0) return -1;
    // Closed before the wait: the host runs until its input ends, and waitpid would otherwise not
    // return.
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    if (stdout_) std::fclose(stdout_);
    stdout_ = nullptr;
    return status;
  }
  void kill9() {
    // SIGKILL gives the host no chance to detach; end() then reaps the process and closes the
    // pipes.
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    end();
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  FILE* stdout_ = nullptr;
  std::string output_;
};

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs a program to its end without --hold, with empty input, and gathers both its output streams.
RunResult runOnce(const std::string& program) {
  RunResult result;
  FILE* pipe = ::popen(("'" + program + "' </dev/null 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  const int status = ::pclose(pipe);
  // A program ended by a signal has no exit code and is reported as -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class OrvikAttachProcesses : public ::testing::Test {
 protected:
  // The application name comes from the program's file name, so copies called First and Second
  // count as two applications.
  std::string host(const std::string& name) {
    const std::string path = env.data.file(name);
    fs::copy_file(std::string(TERRAK_BINARY_DIR) + "/suite/Orvik", path, fs::copy_options::overwrite_existing);
    return path;
  }
  std::string attached() const { return orvik::GetOfficeProfileString("DatabaseTask", "AttachedApplication", nullptr); }
  orvik::test::Environment env;
};

// While First is attached, Second must be refused and leave the record alone. A normal end writes
// "<None>" back; after a kill nobody does, and Second must attach all the same.
TEST_F(OrvikAttachProcesses, OneProgramAtATimeAlsoAfterKill9) {
  const std::string first = host("First");
  const std::string second = host("Second");
  const std::string messageTwo = "An other Corvex application is using the database";
  {
    HeldHost holder(first);
    ASSERT_NE(holder.output().find("attach: 1"), std::string::npos) << holder.output();
    EXPECT_NE(holder.output().find("library 1: loaded"), std::string::npos) << holder.output();
    EXPECT_EQ(attached(), "First");
    const RunResult refused = runOnce(second);
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find(messageTwo), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("quit requested: 0"), std::string::npos) << refused.output;
    EXPECT_EQ(attached(), "First") << "a process that never attached changed the record";
    // A wait status of a normal exit holds the exit code, which WEXITSTATUS takes out.
    EXPECT_EQ(WEXITSTATUS(holder.end()), 0);
  }
  // Checked after the first holder has ended normally, before the second one is killed.
  EXPECT_EQ(attached(), "<None>");
  {
    HeldHost holder(first);
    ASSERT_NE(holder.output().find("attach: 1"), std::string::npos) << holder.output();
    holder.kill9();
  }
  const RunResult after = runOnce(second);
  EXPECT_EQ(after.exitCode, 0) << after.output;
  // The exit code alone would not show that the refusal message stayed away.
  EXPECT_EQ(after.output.find(messageTwo), std::string::npos) << after.output;
  EXPECT_NE(after.output.find("Profile(20): Second"), std::string::npos) << after.output;
}

}  // namespace
