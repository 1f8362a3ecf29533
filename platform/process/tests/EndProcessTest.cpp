// Ending a watched child: one that ends on SIGTERM does so within the grace, with its own
// clean-up done (here: the file it removes); one that ignores SIGTERM is killed once the grace
// has passed on the process's clock.

#include "platform/process/Clock.h"
#include "platform/process/WatchedChild.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::process {
namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Polls every 10 ms for about two seconds of real time, whatever clock is installed. The condition
// is asked once more at the end, so one that turns true during the last sleep still counts.
bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

TEST(EndProcess, SigtermFirstThenSigkillAfterTheGrace) {
  testsupport::TempDir folder;
  const std::string mark = folder.file("running");
  const struct {
    const char* what;
    std::string script;
    bool byItself;
    int signal;  // how the child ended
  } cases[] = {
      {"clean-up on SIGTERM", "trap 'rm -f \"$0\"; exit 0' TERM; : > \"$0\"; while :; do sleep 0.02; done", true, 0},
      {"SIGTERM ignored", "trap '' TERM; : > \"$0\"; while :; do sleep 0.02; done", false, SIGKILL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int error = 0;
    // The argument after the script becomes the shell's $0, which spares quoting the path inside
    // the script.
    const auto child = WatchedChild::start({"/bin/sh", "-c", c.script, mark}, {}, error);
    ASSERT_NE(child, nullptr) << error;
    // The script sets its trap before it creates the file, so once the file exists SIGTERM can no
    // longer meet the default action.
    ASSERT_TRUE(waitUntil([&] { return exists(mark); })) << "the child is under way";
    EXPECT_EQ(child->end(1000), c.byItself);
    // The watcher thread may reap the child a little after end() returns, and status() holds the
    // wait status only from then on.
    ASSERT_TRUE(waitUntil([&] { return child->ended(); }));
    if (c.signal == 0) {
      EXPECT_TRUE(WIFEXITED(child->status()));
      EXPECT_FALSE(exists(mark)) << "its clean-up ran";
    } else {
      EXPECT_TRUE(WIFSIGNALED(child->status()) && WTERMSIG(child->status()) == c.signal);
    }
    ::unlink(mark.c_str());
    // True for the killed child too: end() sees that it has ended and returns before sending
    // anything.
    EXPECT_TRUE(child->end(1000)) << "an ended child needs no ending";
  }
}

TEST(EndProcess, TheGraceRunsOnTheProcessClock) {
  testsupport::TempDir folder;
  const std::string mark = folder.file("running");
  int error = 0;
  const auto child =
      WatchedChild::start({"/bin/sh", "-c", "trap '' TERM; : > \"$0\"; while :; do sleep 0.02; done", mark}, {}, error);
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(waitUntil([&] { return exists(mark); })) << "its trap is set";
  // The minute of grace passes on this clock, so the test need not sit it out.
  ManualClock clock;
  ScopedClock scoped{clock};
  EXPECT_FALSE(child->end(60000));
  EXPECT_GE(clock.tickMs(), 60000u);
  ASSERT_TRUE(waitUntil([&] { return child->ended(); }));
}

}  // namespace
}  // namespace platform::process
