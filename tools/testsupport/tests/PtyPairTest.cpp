/*
 * Checks that a pseudo-terminal ends with its owner: the slave path leads to no character device
 * after the pair is destroyed, even with eight new pairs open, and closing the master hangs up the
 * slave while a spawned program still runs.
 */
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool namesADevice(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

TEST(PtyPair, ItsNameOutlivesItNamingNoDevice) {
  std::string name;
  {
    testsupport::PtyPair pair;
    name = pair.slavePath();
    ASSERT_TRUE(namesADevice(name)) << name;
  }
  // The kernel gives the freed number to the next pseudo-terminals, these among them.
  std::vector<std::unique_ptr<testsupport::PtyPair>> next;
  for (int i = 0; i < 8; ++i) next.push_back(std::make_unique<testsupport::PtyPair>());
  EXPECT_FALSE(namesADevice(name)) << name << " names another pseudo-terminal";
}

TEST(PtyPair, AProgramTheTestStartedDoesNotKeepTheCablePluggedIn) {
  testsupport::PtyPair cable;
  const int slave = ::open(cable.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  char program[] = "sleep";
  char seconds[] = "60";
  char* arguments[] = {program, seconds, nullptr};
  pid_t child = -1;
  ASSERT_EQ(::posix_spawnp(&child, program, nullptr, nullptr, arguments, environ), 0);
  cable.closeMaster();
  pollfd line{slave, POLLIN, 0};
  // The wait ends after 5 seconds, well before the child's 60-second sleep does, so a hangup seen
  // here cannot come from the child exiting. POLLHUP is reported without being asked for in
  // events.
  const int ready = ::poll(&line, 1, 5000);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(slave);
  EXPECT_TRUE(ready == 1 && (line.revents & POLLHUP) != 0) << "the line stayed up: the program held the master";
}

}  // namespace
