// Every program writes its recent-file list while its main window closes, before the window
// goes: a registry another program holds is waited for behind the wait window, whose Escape
// ends the wait, and the user is told in the program's language that the list was not saved,
// naming the hive by its drive path. With the registry free the list is in the hive file once
// the window has closed.

#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/Path.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/tests/EscapeOnWaitWindows.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

namespace {

using platform::ui::ResourceLanguage;

struct Program {
  const char* name;
  ResourceLanguage language;
  bool mdi;
  const char* notSaved;  // how the program tells that the list was not saved
};

const Program kPrograms[] = {
    {"Vexa", ResourceLanguage::English, false, "The list of recent files could not be saved"},
    {"Mirel", ResourceLanguage::English, true, "The list of recent files could not be saved"},
    {"Halvo", ResourceLanguage::Chinese, false, "无法保存最近使用的文件列表"},
    {"Kdr", ResourceLanguage::Chinese, true, "无法保存最近使用的文件列表"},
    {"Dralo", ResourceLanguage::Chinese, true, "无法保存最近使用的文件列表"},
    {"Fenlo", ResourceLanguage::Chinese, false, "无法保存最近使用的文件列表"},
};

std::string wholeFile(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::fs::readFile(path, bytes)) << path;
  return bytes;
}

// Another program's hold of the hive's lock: a descriptor of its own on the lock file.
class HeldHiveLock {
 public:
  explicit HeldHiveLock(const std::string& lockFile) : fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldHiveLock() { release(); }
  void release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A program as its start-up leaves it: its profile in the registry, its main window shown,
// a recent file the user opened that the profile does not hold yet.
class ProgramOnTheDesk {
 public:
  ProgramOnTheDesk(const Program& program, const std::string& recentFile) : app_(program.name) {
    platform::ui::SetProgramLanguage(program.language);
    app_.SetRegistryKey("Terrak\\Gradia");
    app_.LoadStdProfileSettings(4);
    app_.RecentFiles().Add(recentFile);
    frame_ = new platform::ui::MainFrame(128, program.mdi);
    frame_->resize(640, 480);
    app_.SetMainWnd(frame_);
    frame_->show();
    QApplication::setActiveWindow(frame_);
  }
  ~ProgramOnTheDesk() {
    delete frame_.data();
    platform::ui::SetProgramLanguage(ResourceLanguage::English);
  }
  // Alt+F4: the main window closes.
  bool close() { return frame_->close(); }

 private:
  platform::ui::Application app_;
  QPointer<platform::ui::MainFrame> frame_;
};

std::string recentEntry(const Program& program) {
  return platform::registry::readString(platform::registry::Hive::CurrentUser,
                                        std::string("Software\\Terrak\\Gradia\\") + program.name + "\\Recent File List",
                                        "File1")
      .value_or("");
}

TEST(ExitProfileWrite, AHeldRegistryIsWaitedForBehindTheWaitWindowWhoseEscapeEndsItAndTheUserIsTold) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    platform::process::ManualClock clock;
    platform::process::ScopedClock scoped(clock);
    testsupport::ScopedRegistry registry;
    platform::fs::ScopedDrive drive{'C', platform::fs::directoryOf(registry.registryDir())};
    platform::prompt::ScriptedPrompt prompts;
    const std::string hive = registry.registryDir() + "/HKCU.reg";
    ASSERT_TRUE(platform::registry::writeString(platform::registry::Hive::CurrentUser, "Software\\Terrak", "Owner", "x"));
    const std::string before = wholeFile(hive);
    {
      ProgramOnTheDesk desk(program, registry.windowsDir() + "/JOB1.mdt");
      HeldHiveLock held(registry.registryDir() + "/.HKCU.reg.lock");
      EscapeOnWaitWindows user(clock, [&] { held.release(); });
      EXPECT_TRUE(desk.close());
      user.stop();
      EXPECT_EQ(user.escapes, 1) << "no wait window, or Escape did not end it";
      EXPECT_NE(user.label.toStdString().find("C:\\registry\\HKCU.reg"), std::string::npos) << user.label.toStdString();
      const auto shown = prompts.shown();
      ASSERT_EQ(shown.size(), 1u) << "the list given up silently";
      EXPECT_NE(shown[0].text.find(program.notSaved), std::string::npos) << shown[0].text;
      EXPECT_NE(shown[0].text.find("C:\\registry\\HKCU.reg"), std::string::npos) << shown[0].text;
      EXPECT_EQ(shown[0].text.find(registry.registryDir()), std::string::npos) << shown[0].text;
    }
    EXPECT_EQ(wholeFile(hive), before) << "the program's end wrote the hive after all";
  }
}

TEST(ExitProfileWrite, AFreeRegistryHoldsTheRecentListOnceTheMainWindowHasClosed) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    testsupport::ScopedRegistry registry;
    platform::prompt::ScriptedPrompt prompts;
    const std::string recentFile = registry.windowsDir() + "/JOB1.mdt";
    ProgramOnTheDesk desk(program, recentFile);
    EXPECT_TRUE(desk.close());
    EXPECT_EQ(recentEntry(program), recentFile);
    EXPECT_NE(wholeFile(registry.registryDir() + "/HKCU.reg").find("JOB1.mdt"), std::string::npos);
    EXPECT_TRUE(prompts.shown().empty());
  }
}

}  // namespace
