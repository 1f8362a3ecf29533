/*
 * Checks that a launcher name can be claimed by one copy at a time, and what a second start does:
 * Pelno shows a message, while Terrak and Sendal bring the first copy's window forward. Pelno's
 * tests hold both copies in this process; the others start the built program as a child while this
 * process plays the running copy. The child's look-ups are answered from this process's event
 * loop, which therefore has to turn while the test waits.
 */
#include "launchers/LauncherApp.h"
#include "launchers/LauncherDialog.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/QtPromptPort.h"
#include "platform/ui/WindowActivation.h"
#include "tools/testsupport/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace launchers {
namespace {

// An upper bound only: a wait ends as soon as its condition holds.
constexpr auto kGuardLimit = std::chrono::seconds(60);

// The directory macro has to be a string literal, since it is joined to the text after it at
// compile time.
QString suiteProgram(const std::string& name) { return QStringLiteral(TERRAK_BINARY_DIR "/suite/") + QString::fromStdString(name); }

// Keeps this process's event loop turning while the other program runs, so this copy can
// answer its look-ups. False when the limit passed first.
bool runEventsUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kGuardLimit;
  // The condition is asked before the clock, so one that already holds succeeds without handling
  // an event. Each pass handles events for about 10 ms at most, so a steady stream of them cannot
  // keep the condition from being asked again.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class LauncherSingleInstance : public ::testing::Test {
 protected:
  testsupport::ScopedRegistry registry;
  // Declared before runtimeEnv, whose initialiser reads its path; destruction runs the other way
  // round, so the variable's scope ends while the directory object still exists.
  testsupport::TempDir runtime;
  testsupport::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
};

TEST_F(LauncherSingleInstance, SecondPelnoSaysSoAndEnds) {
  platform::prompt::ScriptedPrompt prompt;
  // Held by pointer so that the test can destroy this copy halfway and see its claim released.
  auto first = std::make_unique<CLauncherApp>(pelnoBuild(), "Pelno");
  ASSERT_TRUE(first->ClaimSingleInstance());
  EXPECT_TRUE(prompt.shown().empty());

  CLauncherApp second(pelnoBuild(), "Pelno");
  EXPECT_FALSE(second.ClaimSingleInstance());
  EXPECT_FALSE(second.InitInstance());
  const auto shown = prompt.shown();
  // Both refused calls come before this count; the first message is then checked in full.
  ASSERT_EQ(shown.size(), 2u);
  const auto& message = shown.front();
  EXPECT_EQ(message.text, "本程序已经启动！");
  EXPECT_EQ(message.buttons(), platform::prompt::Buttons::Ok);
  EXPECT_EQ(message.icon, platform::prompt::Icon::None);

  // The lock goes with the first copy; another program's name is another lock.
  CLauncherApp other(pelnoBuild(), "PelnoCopy");
  EXPECT_TRUE(other.ClaimSingleInstance());
  first.reset();
  CLauncherApp third(pelnoBuild(), "Pelno");
  EXPECT_TRUE(third.ClaimSingleInstance());
}

TEST_F(LauncherSingleInstance, SecondStartBringsTheMinimisedFirstToTheFrontAndEnds) {
  // The app and dialog live inside the loop body, so Terrak's are gone before Sendal's turn.
  for (const LauncherBuild* build : {&terrakBuild(), &sendalBuild()}) {
    SCOPED_TRACE(build->name);
    CLauncherApp first(*build, build->name);
    ASSERT_TRUE(first.ClaimSingleInstance());
    CLauncherDlg dialog(*build, "/nonexistent");
    dialog.show();
    dialog.showMinimized();
    ASSERT_TRUE(dialog.isMinimized());
    // Listens before the second copy starts, so an early request is counted too.
    QSignalSpy raised(&platform::ui::WindowActivationServer::instance(), &platform::ui::WindowActivationServer::raised);

    QProcess second;
    second.start(suiteProgram(build->name), {});
    ASSERT_TRUE(second.waitForStarted()) << second.errorString().toStdString();
    const bool ended = runEventsUntil([&] { return second.state() == QProcess::NotRunning; });
    if (!ended) second.kill();
    ASSERT_TRUE(ended) << "the second copy kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    // Must stop the test on failure, because the next check reads the first recorded signal.
    ASSERT_EQ(raised.count(), 1);
    EXPECT_EQ(raised.front().front().value<QWidget*>(), &dialog);
    EXPECT_FALSE(dialog.isMinimized());
  }
}

TEST_F(LauncherSingleInstance, TerrakDoesNotTakeSendalForItself) {
  CLauncherApp sendal(sendalBuild(), "Sendal");
  ASSERT_TRUE(sendal.ClaimSingleInstance());
  CLauncherDlg sendalDialog(sendalBuild(), "/nonexistent");
  sendalDialog.show();
  QSignalSpy raised(&platform::ui::WindowActivationServer::instance(), &platform::ui::WindowActivationServer::raised);

  QProcess terrak;
  terrak.start(suiteProgram("Terrak"), {});
  ASSERT_TRUE(terrak.waitForStarted()) << terrak.errorString().toStdString();
  // Terrak runs its own window: a look-up by its title finds it in the other process.
  platform::ui::FoundWindow found;
  // Also ends when Terrak exits early, so true means only that the wait finished in time;
  // stillRunning tells the two outcomes apart.
  const bool running = runEventsUntil([&] {
    if (terrak.state() == QProcess::NotRunning) return true;
    found = platform::ui::findWindow(platform::ui::WindowMatch::Title, QStringLiteral("Solvar Terrak PC Tools"), false);
    return bool(found);
  });
  // State and process id are taken before the kill, as an ended QProcess reports an id of 0. The
  // assertions wait until after it, because a failed ASSERT leaves the test at once.
  const bool stillRunning = terrak.state() == QProcess::Running;
  const qint64 pid = terrak.processId();
  terrak.kill();
  terrak.waitForFinished();
  ASSERT_TRUE(running);
  EXPECT_TRUE(stillRunning) << terrak.readAllStandardError().toStdString();
  EXPECT_EQ(found.pid, pid);
  EXPECT_EQ(raised.count(), 0);
}

// A second Pelno's box as the user reads it: its message is Chinese, and so is its button,
// though Pelno's own texts are English.
TEST_F(LauncherSingleInstance, ASecondPelnosBoxAnswersInTheLanguageOfItsMessage) {
  platform::ui::QtPromptPort port;
  auto first = std::make_unique<CLauncherApp>(pelnoBuild(), "Pelno");
  ASSERT_TRUE(first->ClaimSingleInstance());
  CLauncherApp second(pelnoBuild(), "Pelno");
  QStringList buttons;
  QString text;
  // InitInstance blocks while the box is open, so the press has to come from the box's own event
  // loop. The timer repeats every 20 ms until it meets a visible box, and reads the texts before
  // the click closes it.
  QTimer pressOk;
  QObject::connect(&pressOk, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
        text = box->text();
        for (QAbstractButton* button : box->buttons()) buttons << button->text();
        box->buttons().front()->click();
      }
  });
  pressOk.start(20);
  EXPECT_FALSE(second.InitInstance());
  EXPECT_EQ(text, QString::fromUtf8("本程序已经启动！"));
  EXPECT_EQ(buttons, QStringList{QString::fromUtf8("确定")});
}

}  // namespace
}  // namespace launchers
