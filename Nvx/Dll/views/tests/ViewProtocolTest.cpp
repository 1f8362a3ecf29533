// The view protocol: posted messages, activation announcements, slow double clicks on the
// process clock, painting suppression and the default window name.

#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxView.h"
#include "platform/process/Clock.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands for a message that is already waiting in the queue when the initial update is made.
constexpr UINT kQueuedBefore = WM_USER + 5;

// Writes down the protocol messages and hooks in the order they come.
class RecordingView : public CNvxView {
 public:
  std::vector<std::string> log;
  int slowDoubleClicks = 0;
  int releasesPassedOn = 0;
  // Holds the bActivate value of each announcement, in the order they arrive.
  std::vector<WPARAM> activations;

 protected:
  void OnPostInitialUpdate() override { log.push_back("post-initial-update"); }
  void OnPostActivateView(BOOL bActivate, CView*) override { activations.push_back(static_cast<WPARAM>(bActivate)); }
  // Notes the message before the base class sees it, so it is counted whatever the base does with
  // it. The base must still be called, since it carries out the protocol under test.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kQueuedBefore) log.push_back("queued-before");
    if (message == WM_NVX_DBLCLK_SLOW) ++slowDoubleClicks;
    const LRESULT result = CNvxView::WindowProc(message, wParam, lParam);
    return result;
  }
};

// Counts the releases that reach the widget's own handling.
class ReleaseCountingView : public RecordingView {
 protected:
  // Does not call the base on purpose: the count alone tells whether a release was passed on to
  // the widget or kept back by the view.
  void mouseReleaseEvent(QMouseEvent*) override { ++releasesPassedOn; }
};

HWND Hwnd(QWidget* widget) { return platform::ui::windowHandle(widget); }

// OnInitialUpdate marks itself done at once but only posts its follow-up. Both messages wait until
// processEvents, and the marker posted earlier must come out first.
TEST(ViewProtocolTest, PostInitialUpdateRunsAfterWhatWasQueued) {
  RecordingView view;
  platform::ui::PostMessage(Hwnd(&view), kQueuedBefore, 0, 0);
  view.OnInitialUpdate();
  EXPECT_TRUE(view.log.empty());
  EXPECT_TRUE(view.IsInitialUpdateDone());
  QApplication::processEvents();
  EXPECT_EQ(view.log, (std::vector<std::string>{"queued-before", "post-initial-update"}));
}

// Four calls give two announcements: the first FALSE matches the starting state and the second
// TRUE repeats the one before. The queue is emptied before the list is compared.
TEST(ViewProtocolTest, AnnouncesChangesOfTheActivationStateOnly) {
  RecordingView view;
  view.OnActivateView(FALSE, &view, &view);  // a first deactivation is no change
  view.OnActivateView(TRUE, &view, &view);
  view.OnActivateView(TRUE, &view, &view);
  view.OnActivateView(FALSE, &view, &view);
  QApplication::processEvents();
  EXPECT_EQ(view.activations, (std::vector<WPARAM>{TRUE, FALSE}));
}

// Stopping is a state and not a count: two stops are ended by a single ContinueWindowUpdate. While
// stopped, the view answers WM_ERASEBKGND with TRUE, which claims the background as erased so that
// nothing is painted; otherwise the answer is 0.
TEST(ViewProtocolTest, StoppingTwiceAnswersThePreviousState) {
  CNvxView view;
  EXPECT_FALSE(view.StopWindowUpdate());
  EXPECT_TRUE(view.StopWindowUpdate());
  EXPECT_TRUE(view.IsWindowUpdateStopped());
  view.ContinueWindowUpdate(TRUE);
  EXPECT_FALSE(view.IsWindowUpdateStopped());
  EXPECT_EQ(platform::ui::SendMessage(Hwnd(&view), WM_ERASEBKGND), 0);
  view.StopWindowUpdate();
  EXPECT_EQ(platform::ui::SendMessage(Hwnd(&view), WM_ERASEBKGND), TRUE);
}

TEST(ViewProtocolTest, AnUnnamedViewIsNamedByItsClass) {
  // The parent is declared before the views so that they are destroyed first. A Qt parent deletes
  // the children it still has, which must not happen to objects on the stack.
  QWidget parent;
  CNvxView view;
  ASSERT_TRUE(view.Create(nullptr, 0, CRect(0, 0, 20, 20), &parent, 5));
  EXPECT_EQ(view.windowTitle(), QStringLiteral("CNvxView"));
  EXPECT_EQ(platform::ui::GetDlgCtrlID(Hwnd(&view)), 5);
  CNvxView named;
  named.Create("Punkte", 0, CRect(0, 0, 20, 20), &parent, 6);
  EXPECT_EQ(named.windowTitle(), QStringLiteral("Punkte"));
}

// Without a help ID the answer is plain 0, with no base added. With one, 0x20000 is added to it,
// so 26239 is answered as 157311.
TEST(ViewProtocolTest, HelpHitTestAnswersTheResourceHelpId) {
  CNvxView view;
  EXPECT_EQ(platform::ui::SendMessage(Hwnd(&view), WM_HELPHITTEST), 0);
  view.SetHelpID(26239);
  EXPECT_EQ(platform::ui::SendMessage(Hwnd(&view), WM_HELPHITTEST), 26239 + 0x20000);
}

// Slow double clicks, double-click time 100 ms: a second release within 300 ms.
struct SlowClickCase {
  const char* name;
  // Time between the two releases, moved on by the manual clock and not by waiting.
  std::uint64_t gapMs;
  bool systemDoubleClick;
  bool allowed;
  int expected;
};

class SlowDoubleClickTest : public ::testing::TestWithParam<SlowClickCase> {
 protected:
  // The double-click time belongs to the whole application, so the old value is kept here and put
  // back in TearDown; otherwise later tests would run with 100 ms.
  void SetUp() override {
    interval_ = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(100);
  }
  void TearDown() override { QApplication::setDoubleClickInterval(interval_); }

  // The clock is declared before the scope that installs it, so the scope is destroyed first and
  // never outlasts the clock it refers to.
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped{clock};

 private:
  int interval_ = 0;
};

TEST_P(SlowDoubleClickTest, SecondReleaseWithinThreeDoubleClickTimes) {
  const SlowClickCase& c = GetParam();
  ReleaseCountingView view;
  view.DblClickSlowAllowed(c.allowed ? TRUE : FALSE);
  const HWND hwnd = Hwnd(&view);
  const LPARAM at = MAKELPARAM(12, 34);
  platform::ui::SendMessage(hwnd, WM_LBUTTONUP, MK_SHIFT, at);
  if (c.systemDoubleClick) platform::ui::SendMessage(hwnd, WM_LBUTTONDBLCLK, 0, at);
  clock.advanceMs(c.gapMs);
  // Moving the clock does not run timers by itself. Delivering them here lets a wait that has run
  // out end before the second release arrives.
  NvxDeliverDueTimers();
  platform::ui::SendMessage(hwnd, WM_LBUTTONUP, MK_SHIFT, at);
  EXPECT_EQ(view.slowDoubleClicks, c.expected);
  // Timer 2 marks a running wait for the second release. A recognised slow double click ends it,
  // and with the feature switched off none is started; in the other cases a wait is still running
  // at the end.
  EXPECT_EQ(NvxHasClockTimer(hwnd, 2), c.allowed && c.expected == 0);
}

// The limit is 3 times 100 ms, so 299 ms still counts and 350 ms does not. A system double click
// in between uses up the first release, so no slow one is reported even at 150 ms.
INSTANTIATE_TEST_SUITE_P(Clicks, SlowDoubleClickTest,
                         ::testing::Values(SlowClickCase{"At150ms", 150, false, true, 1},
                                           SlowClickCase{"At299ms", 299, false, true, 1},
                                           SlowClickCase{"At350ms", 350, false, true, 0},
                                           SlowClickCase{"SystemDoubleClick", 150, true, true, 0},
                                           SlowClickCase{"Switched off", 150, false, false, 0}),
                         [](const auto& info) {
                           // Test names in GoogleTest may not contain blanks, so "Switched off"
                           // becomes "Switchedoff".
                           std::string name = info.param.name;
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

TEST(SlowDoubleClickTest, TheSecondReleaseIsNotPassedOn) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  ReleaseCountingView view;
  const HWND hwnd = Hwnd(&view);
  view.show();
  QApplication::processEvents();
  // Through real Qt events: the first release reaches the widget, the second does not.
  for (int i = 0; i < 2; ++i) {
    // The held-button argument is NoButton because Qt reports the state after the release. The
    // event is sent to the widget itself, which also tests the way from a Qt event to WindowProc.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    clock.advanceMs(10);
  }
  EXPECT_EQ(view.slowDoubleClicks, 1);
  // Of the two releases, 10 ms apart, the first goes through to the widget. The second completes
  // the slow double click and is kept back, so the count stays at 1.
  EXPECT_EQ(view.releasesPassedOn, 1);
  EXPECT_FALSE(NvxHasClockTimer(hwnd, 2));
}

using ShowTipOperation = void (CNvxViewExtensions::*)(const std::string&, int, int, UINT);

// Pairs one of the tip operations with the anchors it should use.
struct TipCase {
  ShowTipOperation show;
  int horizontal, vertical;
};

class ViewTooltipPlacement : public ::testing::TestWithParam<TipCase> {
 protected:
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped{clock};
};

// Each of the nine operations anchors the tip by its own corner or edge; timer 1 hides it.
TEST_P(ViewTooltipPlacement, AnchorsTheTipAndTimerOneHidesIt) {
  RecordingView view;
  view.OnInitialUpdate();  // makes the tip's window
  (view.*GetParam().show)("Station 4", 300, 200, 700);
  CNvxWndToolTip& tip = view.ToolTip();
  ASSERT_TRUE(tip.IsTooltipVisible());
  // The expected rectangle comes from the same AnchoredRect function and the real text size. The
  // test therefore checks which anchors the operation passes on, not the arithmetic of the
  // placement.
  EXPECT_EQ(CNvxWndToolTip::AnchoredRect(GetParam().horizontal, GetParam().vertical, 300, 200, tip.TextSize()),
            tip.ShownRect());
  EXPECT_TRUE(NvxHasClockTimer(Hwnd(&view), 1));
  // The tip was asked for with 700 ms: at 699 it must still stand, and the one millisecond more
  // brings the timer due and hides it.
  clock.advanceMs(699);
  NvxDeliverDueTimers();
  EXPECT_TRUE(tip.IsTooltipVisible());
  clock.advanceMs(1);
  NvxDeliverDueTimers();
  EXPECT_FALSE(tip.IsTooltipVisible());
}

using X = CNvxViewExtensions;
using T = CNvxWndToolTip;
// The rows cover every pairing of three horizontal and three vertical anchors. The operation names
// put the horizontal one first.
INSTANTIATE_TEST_SUITE_P(Table, ViewTooltipPlacement,
                         ::testing::Values(TipCase{&X::ShowToolTipLeftTop, T::Left, T::Top},
                                           TipCase{&X::ShowToolTipLeftCentered, T::Left, T::Centered},
                                           TipCase{&X::ShowToolTipLeftBottom, T::Left, T::Bottom},
                                           TipCase{&X::ShowToolTipCenteredTop, T::Centered, T::Top},
                                           TipCase{&X::ShowToolTipCenteredCentered, T::Centered, T::Centered},
                                           TipCase{&X::ShowToolTipCenteredBottom, T::Centered, T::Bottom},
                                           TipCase{&X::ShowToolTipRightTop, T::Right, T::Top},
                                           TipCase{&X::ShowToolTipRightCentered, T::Right, T::Centered},
                                           TipCase{&X::ShowToolTipRightBottom, T::Right, T::Bottom}));

}  // namespace
