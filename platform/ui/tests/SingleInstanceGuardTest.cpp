#include "platform/process/Clock.h"
#include "platform/process/NamedLock.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/SingleInstanceGuard.h"
#include "tools/testsupport/TestSupport.h"

#include <QProcess>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using platform::ui::CSingleInstanceGuard;

// Reads the probe's output until a line starting with prefix arrives.
QString awaitLine(QProcess& process, const QString& prefix) {
  QString seen;
  while (process.state() == QProcess::Running || process.bytesAvailable() > 0) {
    while (process.canReadLine()) {
      QString line = QString::fromUtf8(process.readLine()).trimmed();
      if (line.startsWith(prefix)) return line;
      seen += line + '\n';
    }
    if (!process.waitForReadyRead(60000)) break;
  }
  ADD_FAILURE() << "no line starting with " << prefix.toStdString() << "; output: " << seen.toStdString()
                << process.readAllStandardError().toStdString();
  return {};
}

class SingleInstanceGuardTest : public ::testing::Test {
 protected:
  testsupport::ScopedRegistry registry;
  testsupport::TempDir runtime;
  testsupport::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
  std::string profile = registry.windowsDir() + "/GuardProbe.INI";
};

TEST_F(SingleInstanceGuardTest, SecondStartRaisesTheFirstAndEnds) {
  QProcess first;
  first.start(QStringLiteral(GUARD_PROBE), {});
  ASSERT_TRUE(first.waitForStarted());
  const QString ready = awaitLine(first, "ready ");
  ASSERT_FALSE(ready.isEmpty());
  const long long pid = ready.section(' ', 1).toLongLong();

  QProcess second;
  second.start(QStringLiteral(GUARD_PROBE), {});
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(second.exitCode(), 3);
  EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()).trimmed(), "second");
  EXPECT_EQ(awaitLine(first, "raised"), "raised");

  // The first copy recorded itself before any registry key was set: in its INI profile.
  namespace profile = platform::profile;
  EXPECT_EQ(profile::getString(this->profile, "SingleInstance", "MutexName", ""), "GuardProbe Class");
  EXPECT_EQ(profile::getString(this->profile, "SingleInstance", "ModuleFileName", ""),
            QFileInfo(QStringLiteral(GUARD_PROBE)).canonicalFilePath().toStdString());
  EXPECT_EQ(profile::getInt(this->profile, "SingleInstance", "ThreadId", -1), pid);

  int threadId = 0;
  auto found = CSingleInstanceGuard::FindRunningInstance(this->profile, false, &threadId);
  EXPECT_EQ(found.pid, pid);
  EXPECT_EQ(threadId, pid);
  char module[260];
  int length = CSingleInstanceGuard::GetRunningModuleFileName(this->profile, module, sizeof module);
  EXPECT_EQ(std::string(module, length), QFileInfo(QStringLiteral(GUARD_PROBE)).canonicalFilePath().toStdString());

  // The launchers find a window by its title the same way.
  auto byTitle = platform::ui::findWindow(platform::ui::WindowMatch::Title, "GuardProbe", true);
  EXPECT_EQ(byTitle.pid, pid);
  EXPECT_EQ(awaitLine(first, "raised"), "raised");
  EXPECT_FALSE(platform::ui::findWindow(platform::ui::WindowMatch::Title, "Nobody's title", true));

  first.closeWriteChannel();
  ASSERT_TRUE(first.waitForFinished(60000));
  // The record stays, but the lock went with the program.
  EXPECT_FALSE(CSingleInstanceGuard::FindRunningInstance(this->profile, true, &threadId));
}

// Lets the lock another copy holds go at a given pause, as a copy that is just ending does.
class EndingCopyClock : public platform::process::ManualClock {
 public:
  EndingCopyClock(std::unique_ptr<platform::process::NamedLock> held, int releaseAtPause)
      : held_(std::move(held)), releaseAtPause_(releaseAtPause) {}
  void sleepMs(std::uint32_t ms) override {
    pauses.push_back(ms);
    if (static_cast<int>(pauses.size()) == releaseAtPause_) held_.reset();
    ManualClock::sleepMs(ms);
  }
  std::vector<std::uint32_t> pauses;

 private:
  std::unique_ptr<platform::process::NamedLock> held_;
  int releaseAtPause_;
};

TEST(SingleInstanceGuard, WaitsAboutHalfASecondForACopyThatIsEnding) {
  testsupport::TempDir runtime;
  testsupport::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
  platform::prompt::ScriptedPrompt prompt;
  struct Case {
    int releaseAtPause;  // 0: the other copy keeps running
    bool created;
    std::size_t pauses;
  };
  // No title string: the guard's name is " Class" alone.
  for (const Case& c : {Case{0, false, 20}, Case{20, true, 20}, Case{5, true, 5}}) {
    auto held = platform::process::NamedLock::tryAcquire(" Class");
    ASSERT_NE(held, nullptr);
    EndingCopyClock clock(std::move(held), c.releaseAtPause);
    platform::process::ScopedClock useClock(clock);
    CSingleInstanceGuard guard;
    EXPECT_EQ(guard.Create(128), c.created) << c.releaseAtPause;
    EXPECT_EQ(guard.HoldsLock(), c.created);
    EXPECT_EQ(guard.GetClassName(), " Class");
    EXPECT_EQ(clock.pauses, std::vector<std::uint32_t>(c.pauses, 25u)) << c.releaseAtPause;
  }
  EXPECT_TRUE(prompt.shown().empty());
}

// A run-time folder that cannot be made is no second copy: the start-up says it failed
// instead of ending silently, and no socket goes anywhere else.
TEST(SingleInstanceGuard, WithoutARunTimeFolderReportsTheFailure) {
  testsupport::TempDir runtime;
  runtime.write("Terrak", "a file where the folder belongs");
  testsupport::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
  QProcess start;
  start.start(QStringLiteral(GUARD_PROBE), {});
  ASSERT_TRUE(start.waitForFinished(60000));
  EXPECT_EQ(start.exitCode(), 3);
  EXPECT_TRUE(start.readAllStandardError().contains("Failed to register window class!"));
  EXPECT_EQ(platform::ui::WindowActivationServer::instance().socketPath(), "");
  EXPECT_FALSE(platform::ui::findWindow(platform::ui::WindowMatch::ClassName, "GuardProbe Class", false));
}

// The run-time folder changed since the process began listening (a later session, or a
// later test of the same program): the window is found where a second start looks now.
TEST(SingleInstanceGuard, TheWindowSocketFollowsTheRunTimeFolder) {
  auto& server = platform::ui::WindowActivationServer::instance();
  for (int session = 0; session < 2; ++session) {
    testsupport::TempDir runtime;
    testsupport::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
    ASSERT_TRUE(server.listen());
    EXPECT_TRUE(QFileInfo(server.socketPath()).exists()) << session;
  }
}

TEST_F(SingleInstanceGuardTest, LookupsWithoutARecordFindNothing) {
  testsupport::TempDir files;
  const std::string noRecord = files.write("Other.INI", "[Settings]\r\nA=1\r\n");
  const std::string staleRecord = files.write("Stale.INI", "[SingleInstance]\r\nMutexName=Gone Class\r\nModuleFileName=/x/Gone\r\n");
  int threadId = 7;
  EXPECT_FALSE(CSingleInstanceGuard::FindRunningInstance("", true, &threadId));
  EXPECT_FALSE(CSingleInstanceGuard::FindRunningInstance(noRecord, true, &threadId));
  EXPECT_FALSE(CSingleInstanceGuard::FindRunningInstance(staleRecord, true, &threadId));
  EXPECT_EQ(threadId, 7);

  char buffer[8] = "keep";
  EXPECT_EQ(CSingleInstanceGuard::GetRunningModuleFileName("", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(CSingleInstanceGuard::GetRunningModuleFileName(staleRecord, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "/x/Gone");
  EXPECT_EQ(CSingleInstanceGuard::GetRunningModuleFileName(noRecord, buffer, sizeof buffer), 0);
}

}  // namespace
