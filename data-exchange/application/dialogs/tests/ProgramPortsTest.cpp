// The program's asker and block progress ports: a worker's overwrite question is answered
// on the GUI thread, and answered Cancel (its dialog closed) once the driver is cancelled;
// the block dialog follows a flow's start, its block messages and its end.

#include "data-exchange/application/dialogs/BlockProgress.h"
#include "data-exchange/application/dialogs/ProgramAsker.h"
#include "data-exchange/application/dialogs/TransferOptionDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <optional>
#include <thread>

namespace {

COverwriteAppend* shownQuestion() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<COverwriteAppend*>(w); d != nullptr && d->isVisible()) return d;
  return nullptr;
}

// Runs the GUI thread until done or about ten seconds have passed.
template <class Done>
bool pumpUntil(Done done) {
  for (int i = 0; i < 1000 && !done(); ++i) QTest::qWait(10);
  return done();
}

TEST(ProgramAsker, AWorkersQuestionIsAnsweredOnTheGuiThread) {
  ProgramAsker asker(nullptr, [] { return false; });
  // The question runs modally inside the GUI thread's loop: the user's click comes from it.
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [] {
    if (COverwriteAppend* question = shownQuestion())
      qobject_cast<QPushButton*>(question->GetDlgItem(COverwriteAppend::IDC_APPEND))->click();
  });
  user.start(10);
  std::atomic<bool> finished{false};
  std::optional<int> answer;
  std::thread worker([&] {
    answer = asker.overwriteAppend("Overwrite existing file?");
    finished = true;
  });
  EXPECT_TRUE(pumpUntil([&] { return finished.load(); }));
  worker.join();
  EXPECT_EQ(answer, COverwriteAppend::IDC_APPEND);
}

TEST(ProgramAsker, ACancelledDriverGetsCancelAndItsQuestionCloses) {
  std::atomic<bool> cancelled{false};
  ProgramAsker asker(nullptr, [&] { return cancelled.load(); });
  // The driver is cancelled while its question is up, and nobody answers it.
  bool seen = false;
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    if (shownQuestion() != nullptr) {
      seen = true;
      cancelled = true;
    }
  });
  cancel.start(10);
  std::atomic<bool> finished{false};
  std::optional<int> answer = 0;
  std::thread worker([&] {
    answer = asker.overwriteAppend("Overwrite existing file?");
    finished = true;
  });
  EXPECT_TRUE(pumpUntil([&] { return finished.load() && shownQuestion() == nullptr; }));
  worker.join();
  EXPECT_TRUE(seen);
  EXPECT_EQ(answer, std::nullopt);
}

TEST(ProgramAsker, AQuestionAfterTheCancelIsNeverShown) {
  ProgramAsker asker(nullptr, [] { return true; });
  std::optional<int> answer = 0;
  std::thread worker([&] { answer = asker.overwriteAppend("Overwrite existing file?"); });
  worker.join();
  EXPECT_EQ(answer, std::nullopt);
  QTest::qWait(50);
  EXPECT_EQ(shownQuestion(), nullptr);
}

TEST(BlockProgress, FollowsAFlow) {
  BlockProgress progress(nullptr, nullptr);
  progress.show("Receiving data", "Measurements", "COM3\\Jobs\\JOB1", "D:\\job.tesk", 5);
  ASSERT_NE(progress.dialog(), nullptr);
  EXPECT_TRUE(progress.dialog()->isVisible());
  EXPECT_EQ(progress.dialog()->windowTitle(), QStringLiteral("Receiving data"));
  EXPECT_EQ(progress.dialog()->blocksText(), QStringLiteral("5"));
  drivers::DriverMessage block{drivers::WM_TRANSFER_RECEIVED, 1234, 0, drivers::MessageTarget::Progress, "COM3"};
  progress.dispatch(block);
  EXPECT_EQ(progress.dialog()->blocksText(), QStringLiteral("1234"));
  EXPECT_EQ(progress.dialog()->shortBar(), 34);
  EXPECT_EQ(progress.dialog()->longBar(), 234);
  progress.close();
  EXPECT_FALSE(progress.dialog()->isVisible());
}

}  // namespace
