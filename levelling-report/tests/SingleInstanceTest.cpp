/*
 * Starts the built program while this process already holds the single-instance claim, and checks
 * that the second copy ends with code 0 after the first one's minimised dialog is brought back.
 * The claim and the dialog must exist before the second start.
 */
#include "levelling-report/QuentaApp.h"
#include "levelling-report/QuentaDlg.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/WindowActivation.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <chrono>
#include <gtest/gtest.h>

namespace quenta {
namespace {

TEST(QuentaSingleInstance, ASecondStartBringsTheFirstToTheFrontAndEnds) {
  testsupport::ScopedRegistry registry;
  testsupport::TempDir runtime;
  // The child process inherits this folder, so the two meet here and not with a Quenta running
  // elsewhere.
  testsupport::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
  platform::prompt::ScriptedPrompt prompt;

  CQuentaApp first;
  ASSERT_TRUE(first.ClaimSingleInstance());
  CQuentaDlg dialog;
  ASSERT_TRUE(dialog.Create(CQuentaDlg::kTemplate));
  dialog.showMinimized();
  ASSERT_TRUE(dialog.isMinimized());
  QSignalSpy raised(&platform::ui::WindowActivationServer::instance(), &platform::ui::WindowActivationServer::raised);

  QProcess second;
  second.start(QStringLiteral(TERRAK_BINARY_DIR "/suite/Quenta"), {});
  ASSERT_TRUE(second.waitForStarted()) << second.errorString().toStdString();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Events are handled while waiting, because this process has to answer the second copy; a plain
  // blocking wait would stop that.
  while (second.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  const bool ended = second.state() == QProcess::NotRunning;
  // Ends a hanging copy before the assertion leaves the test.
  if (!ended) {
    second.kill();
    second.waitForFinished();
  }
  ASSERT_TRUE(ended) << "the second copy kept running";
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  ASSERT_EQ(raised.count(), 1);
  EXPECT_EQ(raised.front().front().value<QWidget*>(), &dialog);
  EXPECT_FALSE(dialog.isMinimized());
  dialog.close();
}

}  // namespace
}  // namespace quenta
