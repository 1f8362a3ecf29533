#include "platform/profile/PrivateProfile.h"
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
