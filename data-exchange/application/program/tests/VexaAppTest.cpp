// The program's start-up: the usage text, dialog mode's exit code and its "Path%d" record,
// the single-instance guard's record in Vexa's INI file and a second start.

#include "VexaFixture.h"

#include "data-exchange/application/program/VexaApp.h"
#include "data-exchange/application/startup/ProgramPath.h"
#include "platform/process/Launch.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/SecondStart.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/SingleInstanceGuard.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The dialog mode's dialog answered as a test says.
class AnsweredApp : public CVEXAApp {
 public:
  int answer = platform::ui::IDCANCEL;
  int dialogs = 0;

 protected:
  int RunServerDialog() override {
    ++dialogs;
    return answer;
  }
};

class VexaAppTest : public VexaTest {
 protected:
  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
};

TEST_F(VexaAppTest, DialogModeEndsWithTheDialogsAnswerAndRecordsTheProgramPath) {
  struct Case {
    int answer;
    int exitCode;
  } cases[] = {{platform::ui::IDCANCEL, -1}, {platform::ui::IDOK, 0}};
  for (const Case& c : cases) {
    AnsweredApp app;
    app.answer = c.answer;
    EXPECT_FALSE(app.InitInstance({"/impdlg", "-PNTS", "/Tesk", cFolder_ + "/job.tesk"}));
    EXPECT_EQ(app.dialogs, 1);
    EXPECT_EQ(app.ExitInstance(), c.exitCode) << "Cancel ends the process with 255";
    EXPECT_EQ(app.CommandLine().FileName(), "C:\\job.tesk");
    EXPECT_EQ(app.CommandLine().GetDataKinds(), 1);
    EXPECT_EQ(app.CommandLine().GetFormatMode(), 1);
  }
  const auto values = platform::registry::valueNames(platform::registry::Hive::LocalMachine, kVexaProgramKey);
  EXPECT_EQ(values.size(), 1u) << "the same program is recorded once";
  EXPECT_EQ(platform::registry::readString(platform::registry::Hive::LocalMachine, kVexaProgramKey, "Path1"),
            platform::process::executablePath());
  // A transfer for another program takes no part of the main window's guard.
  const std::string ini = registry_.windowsDir() + "/Vexa.INI";
  EXPECT_EQ(platform::profile::getString(ini, "SingleInstance", "MutexName", ""), "");
}

// A transfer another program asks for while a main window runs: its dialog shows and its
// answer is the exit code; the running window is not asked to come forward.
TEST_F(VexaAppTest, DialogModeRunsBesideARunningMainWindow) {
  AnsweredApp app;
  drivers::textUtf8(130);
  platform::strings::setCurrentModule("Vexa");
  platform::ui::CSingleInstanceGuard running;
  ASSERT_TRUE(running.Create(130));
  app.answer = platform::ui::IDOK;
  EXPECT_FALSE(app.InitInstance({"/impdlg", "-PNTS", "/Tesk", cFolder_ + "/job.tesk"}));
  EXPECT_EQ(app.dialogs, 1) << "the transfer's dialog shows";
  EXPECT_EQ(app.ExitInstance(), 0);
}

// A folder named on a Chinese Windows machine ("测试" in GBK bytes) reaches dialog mode from
// the process's own argument vector with its bytes: the target is found, not refused as missing.
TEST_F(VexaAppTest, AGbkNamedTargetFolderOnTheCommandLineKeepsItsBytes) {
  const std::string gbkFolder = "\xb2\xe2\xca\xd4";
  std::filesystem::create_directories(cFolder_ + "/" + gbkFolder);
  const std::string target = cFolder_ + "/" + gbkFolder + "/job.tesk";
  const char* const argv[] = {"Vexa", "/impdlg", "/pnts", "/tesk", target.c_str()};
  AnsweredApp app;
  app.answer = platform::ui::IDOK;
  EXPECT_FALSE(app.InitInstance(platform::ui::Application::ArgumentsOf(5, argv)));
  EXPECT_EQ(app.dialogs, 1) << (prompt_.shown().empty() ? std::string() : prompt_.shown().back().text);
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(app.CommandLine().FileName(), "C:\\" + gbkFolder + "\\job.tesk");
}

TEST_F(VexaAppTest, AnInvalidCommandLineShowsTheUsageTextAndEndsWithoutSuccess) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"job.tesk"}, std::vector<std::string>{"/impdlg", "/format:" + std::string(300, 'x'), "x.tesk"}}) {
    AnsweredApp app;
    EXPECT_FALSE(app.InitInstance(arguments)) << testing::PrintToString(arguments);
    EXPECT_EQ(app.dialogs, 0);
    EXPECT_EQ(app.ExitInstance(), -1) << testing::PrintToString(arguments);
    ASSERT_FALSE(prompt_.shown().empty());
    EXPECT_EQ(prompt_.shown().back().text.rfind("Invalid commandline argumentlist!", 0), 0u);
  }
}

TEST_F(VexaAppTest, ATargetThatCannotBeUsedIsNamedAndNothingIsTouched) {
  const std::string pipe = cFolder_ + "/pipe.tesk";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::vector<std::string> arguments;
    std::string box;
  } cases[] = {
      {{"/impdlg", "/pnts", "/tesk", cFolder_ + "/missing/job.tesk"},
       "C:\\missing\\job.tesk: the folder does not exist"},
      {{"/impdlg", "/pnts", "/tesk", pipe}, "C:\\pipe.tesk: not a regular file"},
      {{"/expdlg", pipe}, "C:\\pipe.tesk: not a regular file"},
      {{"/expdlg", cFolder_ + "/absent.tesk"}, "C:\\absent.tesk: the file does not exist"},
  };
  for (const auto& c : cases) {
    AnsweredApp app;
    app.answer = platform::ui::IDOK;
    EXPECT_FALSE(app.InitInstance(c.arguments)) << c.box;
    EXPECT_EQ(app.dialogs, 0) << c.box << ": no transfer is offered";
    EXPECT_NE(app.ExitInstance(), 0) << c.box << ": the caller must not read success";
    ASSERT_FALSE(prompt_.shown().empty()) << c.box;
    EXPECT_EQ(prompt_.shown().back().text, c.box);
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(cFolder_)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"pipe.tesk"}) << "nothing made, nothing removed";
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST_F(VexaAppTest, ASecondStartRaisesTheFirstAndEnds) {
  // The program sees only this pseudo-terminal, with no instrument: no state window.
  testsupport::PtyPair pty;
  registerPort(pty.slavePath(), "COM3");
  assign("COM3", "");
  const std::string ini = registry_.windowsDir() + "/Vexa.INI";
  testsupport::expectASecondStartToEndBesideTheFirst(QStringLiteral(TERRAK_BINARY_DIR "/suite/Vexa"), [&] {
    return !platform::profile::getString(ini, "SingleInstance", "ThreadId", "").empty();
  });
  EXPECT_EQ(platform::profile::getString(ini, "SingleInstance", "MutexName", ""), "Vexa Class");
}

}  // namespace
