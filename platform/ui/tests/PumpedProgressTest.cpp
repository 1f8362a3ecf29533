// Work and waits that stay on the window's thread: the progress window shows only once the
// work has lasted a moment on the suite's clock; while a wait asks its cancel check, the
// window's timers keep firing, other windows take no clicks, and Cancel ends the wait.

#include "platform/ui/PumpedProgress.h"

#include "platform/process/Clock.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using platform::ui::PumpedProgress;

const QString kCaption = QStringLiteral("Dralo");
const QString kLabel = QString::fromUtf8("正在等待…");
const QString kCancel = QString::fromUtf8("取消");

TEST(PumpedProgressTest, TheWindowShowsOnlyOnceTheWorkHasLastedAMomentOnTheSuitesClock) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  PumpedProgress progress(nullptr, kCaption, kLabel, kCancel);
  QProgressDialog& window = progress.window();
  EXPECT_TRUE(progress.step(1, 10));
  clock.advanceMs(PumpedProgress::kShowAfterMs - 1);
  EXPECT_TRUE(progress.step(2, 10));
  EXPECT_FALSE(window.isVisible()) << "short work shows nothing";
  clock.advanceMs(1);
  EXPECT_TRUE(progress.step(3, 10));
  ASSERT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), kCaption);
  EXPECT_EQ(window.labelText(), kLabel);
  EXPECT_EQ(window.value(), 3);
  EXPECT_EQ(window.maximum(), 10);
  auto* cancel = window.findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), kCancel);
}

// A caption longer than the label is read whole: the shown window is wider than the caption's
// text by the title bar's icon and buttons, as a message box is.
TEST(PumpedProgressTest, TheWindowIsAsWideAsItsCaptionNeeds) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  const QString caption = QString::fromUtf8("Quenta — 二、三、四等水准测量成果报表格式转换");
  PumpedProgress progress(nullptr, caption, QString::fromUtf8("正在计算……"), kCancel);
  clock.advanceMs(PumpedProgress::kShowAfterMs);
  EXPECT_TRUE(progress.step(0, 0));
  QProgressDialog& window = progress.window();
  ASSERT_TRUE(window.isVisible());
  QFont bold = window.font();
  bold.setBold(true);
  EXPECT_GE(window.width(), QFontMetrics(bold).horizontalAdvance(caption) + 100) << "the caption would be cut";
}

// A wait as a lock's: it asks the cancel check between short pauses until it answers true.
TEST(PumpedProgressTest, ABoundedWaitServesTheWindowsEventsAndEndsOnCancel) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  QPushButton other(QStringLiteral("other"));
  int otherClicks = 0;
  QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

  PumpedProgress progress(&other, kCaption, kLabel, kCancel);
  clock.advanceMs(PumpedProgress::kShowAfterMs);
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (++ticks < 3 || !progress.window().isVisible()) return;
    QTest::mouseClick(&other, Qt::LeftButton);
    QTest::mouseClick(progress.window().findChild<QPushButton*>(), Qt::LeftButton);
    ticker.stop();
  });
  ticker.start(10);
  const std::function<bool()> cancelled = progress.cancelCheck();
  QElapsedTimer guard;
  guard.start();
  while (!cancelled()) {
    ASSERT_LT(guard.elapsed(), 10000) << "Cancel did not end the wait";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GE(ticks, 3) << "the timer kept firing while the wait went on";
  EXPECT_EQ(otherClicks, 0) << "other windows take no clicks meanwhile";
  EXPECT_TRUE(progress.cancelled());
  EXPECT_FALSE(progress.step(0, 0));
}

// Escape pressed at the window the work belongs to (the key reaches it before the progress
// window is shown, or while the window manager still gives it the focus) ends the work as
// Cancel does; the window itself stays open.
TEST(PumpedProgressTest, EscapeAtTheWorksWindowEndsTheWorkOnly) {
  const struct {
    const char* when;
    std::uint64_t shownAfterMs;
  } rows[] = {{"before the progress window shows", 0}, {"while the progress window shows", PumpedProgress::kShowAfterMs}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.when);
    platform::process::ManualClock clock;
    platform::process::ScopedClock scoped(clock);
    QDialog owner;
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    PumpedProgress progress(&owner, kCaption, kLabel, kCancel);
    clock.advanceMs(row.shownAfterMs);
    EXPECT_TRUE(progress.step(1, 10));
    EXPECT_EQ(row.shownAfterMs > 0, progress.window().isVisible());
    QTest::keyClick(&owner, Qt::Key_Escape);
    EXPECT_FALSE(progress.step(2, 10)) << "the work goes on";
    EXPECT_TRUE(progress.cancelled());
    EXPECT_TRUE(owner.isVisible()) << "Escape closed the window the work belongs to";
  }
}

// Work that belongs to no window (a wait at the program's start-up, before a window of it was
// active) is ended by Escape at whichever window of the program the key reaches, before its
// progress window shows as while it shows.
TEST(PumpedProgressTest, EscapeAtAnyWindowEndsWorkThatBelongsToNone) {
  for (const std::uint64_t shownAfterMs : {std::uint64_t{0}, PumpedProgress::kShowAfterMs}) {
    SCOPED_TRACE(shownAfterMs);
    platform::process::ManualClock clock;
    platform::process::ScopedClock scoped(clock);
    QDialog starting;
    starting.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&starting));
    PumpedProgress progress(nullptr, kCaption, kLabel, kCancel);
    clock.advanceMs(shownAfterMs);
    EXPECT_TRUE(progress.step(1, 10));
    QTest::keyClick(&starting, Qt::Key_Escape);
    EXPECT_FALSE(progress.step(2, 10)) << "the work goes on";
    EXPECT_TRUE(progress.cancelled());
    EXPECT_TRUE(starting.isVisible()) << "Escape closed the window the key reached";
  }
}

}  // namespace
