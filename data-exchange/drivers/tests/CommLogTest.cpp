/*
 * Checks how the communication log words a line and when it opens VexaLogFile.txt in the folder it
 * is given. formatLogLine is tested alone with a fixed time; CommLog goes through start, WriteLog
 * and stop in a temporary folder, and the file is then read back. Where a link, a FIFO or another
 * user's file holds that name, the log must stay closed.
 */
#include "data-exchange/drivers/CommLog.h"

#include "platform/process/Clock.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace drivers {
namespace {

struct LineCase {
  std::string tag;
  std::string text;
  std::string expected;
};

TEST(CommLog, LineFormat) {
  const std::string t990(990, 'x');
  const std::string t998(998, 'y');
  // The limit counts tag and text without brackets, time or line end: "TS Error:5" is 10
  // characters and 990 more make 1,000, which fits, while "TS Error:12" makes 1,001 and the notice
  // replaces the whole line.
  const LineCase cases[] = {
      {"TR", "OK\r\n", "TR: [OK] T: 1234\r\n"},
      {"TS", "CONF/182\r", "TS: [CONF/182] T: 1234\r\n"},
      {"RR", "", "RR: [] T: 1234\r\n"},
      {"TR", t990, "TR: [" + t990 + "] T: 1234\r\n"},
      {"TS Error:5", t990, "TS Error:5: [" + t990 + "] T: 1234\r\n"},  // 1,000 characters
      {"TS Error:12", t990, "*** line to long ***\r\n"},
      {"TR", t998, "TR: [" + t998 + "] T: 1234\r\n"},    // 1,000 characters
      {"TR", t998 + "z", "*** line to long ***\r\n"},   // 1,001
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.tag + " " + std::to_string(c.text.size()));
    EXPECT_EQ(formatLogLine(c.tag, c.text, 1234), c.expected);
  }
}

TEST(CommLog, WritesOnlyWhenSwitchedOnAndTruncatesAtStart) {
  testsupport::TempDir dir;
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  CommLog log;
  log.start(false, dir.path());
  EXPECT_FALSE(log.WriteLog("TS", "a"));
  EXPECT_FALSE(::access((dir.path() + "/VexaLogFile.txt").c_str(), F_OK) == 0);

  dir.write("VexaLogFile.txt", "old run\r\n");
  log.start(true, dir.path());
  ASSERT_TRUE(log.isOpen());
  clock.advanceMs(77);
  EXPECT_TRUE(log.WriteLog("TS", "CONF/182\r\n"));
  // A null text is refused and leaves no line, so the file holds just the two others.
  EXPECT_FALSE(log.WriteLog("TR", nullptr));
  EXPECT_TRUE(log.WriteLog("TR", "Model 7"));
  log.stop();
  EXPECT_EQ(dir.read("VexaLogFile.txt"), "TS: [CONF/182] T: 77\r\nTR: [Model 7] T: 77\r\n");
}

TEST(CommLog, RefusesALinkAndAFifoAtItsName) {
  testsupport::TempDir dir;
  const std::string victim = dir.write("victim.txt", "keep me");
  ASSERT_EQ(::symlink(victim.c_str(), (dir.path() + "/VexaLogFile.txt").c_str()), 0);
  CommLog log;
  log.start(true, dir.path());
  EXPECT_FALSE(log.isOpen());
  EXPECT_EQ(dir.read("victim.txt"), "keep me");

  testsupport::TempDir fifoDir;
  // Opening a FIFO for writing normally blocks until a reader comes, and none does here, so an
  // unguarded start would hang.
  ASSERT_EQ(::mkfifo((fifoDir.path() + "/VexaLogFile.txt").c_str(), 0600), 0);
  log.start(true, fifoDir.path());
  EXPECT_FALSE(log.isOpen());
}

TEST(CommLog, RefusesAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file away";
  testsupport::TempDir dir;
  const std::string path = dir.write("VexaLogFile.txt", "theirs");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  CommLog log;
  log.start(true, dir.path());
  EXPECT_FALSE(log.isOpen());
  EXPECT_EQ(dir.read("VexaLogFile.txt"), "theirs");
}

}  // namespace
}  // namespace drivers
