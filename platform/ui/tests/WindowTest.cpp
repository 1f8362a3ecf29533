/*
 * Exercises widgets as windows with handles: lookup in both directions, sent and posted messages,
 * a replaced window procedure, a timer, and the record of held keys. Tests that watch traffic
 * point g_received at a local vector and install recordingProc with SetWindowProc; it notes each
 * message and forwards it to g_previous. Those tests put the old procedure back and clear
 * g_received before the vector goes out of scope. Queued messages arrive only while the test
 * itself runs the application's events.
 */
#include "platform/ui/InputTracker.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/CurrentMessage.h"
#include "platform/ui/winapi/InputState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace platform::ui;

// Lies in the range from WM_APP up that Windows leaves to applications, so no system message
// shares the number.
constexpr UINT kAsk = WM_APP + 1;

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool onGuiThread;
};

// Globals, because a window procedure is a bare function pointer and cannot carry state. With
// g_received null, messages still pass through but are not recorded.
std::vector<Received>* g_received = nullptr;
WNDPROC g_previous = nullptr;

// Records before forwarding, so the vector keeps the order of arrival even when handling one
// message sends another to the same window.
LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_received)
    g_received->push_back({message, wParam, lParam, QThread::currentThread() == QCoreApplication::instance()->thread()});
  return CallWindowProc(g_previous, hwnd, message, wParam, lParam);
}

// Runs the GUI thread's events until done is set (the only wait: bounded by the worker).
void pumpUntil(const std::atomic<bool>& done) {
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(WindowTest, HandlesBelongToLiveWidgetsOnly) {
  auto* widget = new QWidget;
  HWND hwnd = windowHandle(widget);
  EXPECT_EQ(hwnd, windowHandle(widget));
  EXPECT_EQ(widget, widgetFromHandle(hwnd));
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(nullptr, windowHandle(nullptr));
  auto* child = new QWidget(widget);
  SetDlgCtrlID(windowHandle(child), 1234);
  EXPECT_EQ(windowHandle(child), GetDlgItem(hwnd, 1234));
  EXPECT_EQ(hwnd, GetParent(windowHandle(child)));
  EXPECT_EQ(nullptr, GetDlgItem(hwnd, 99));
  // Deletes the child as well, since Qt parents own their children. The stale handle must then be
  // answered with 0 or false.
  delete widget;
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(0, SendMessage(hwnd, kAsk));
  EXPECT_FALSE(PostMessage(hwnd, kAsk));
  // The allocator may place this widget at the old one's address, so the check below would catch
  // handles derived from addresses.
  auto* next = new QWidget;
  EXPECT_NE(hwnd, windowHandle(next)) << "a dead handle is never given out again";
  delete next;
}

TEST(WindowTest, SendWaitsForTheGuiThreadAndPostCarriesValuesFromAnyThread) {
  QWidget widget;
  HWND hwnd = windowHandle(&widget);
  std::vector<Received> received;
  g_received = &received;
  // The answer mixes both parameters, so a lost or swapped one shows: 3 and 5 give 305, 7 and 1
  // give 701.
  setMessageHandler(hwnd, kAsk, [](WPARAM w, LPARAM l) { return static_cast<LRESULT>(w * 100 + l); });

  // Sent before recordingProc is installed, so it is not among the three messages counted later.
  EXPECT_EQ(305, SendMessage(hwnd, kAsk, 3, 5));
  g_previous = SetWindowProc(hwnd, &recordingProc);
  ASSERT_EQ(&WidgetWindowProc, g_previous);

  std::atomic<bool> done{false};
  LRESULT fromWorker = 0;
  std::thread worker([&] {
    fromWorker = SendMessage(hwnd, kAsk, 7, 1);
    PostMessage(hwnd, kAsk, 8, 2);
    PostMessage(hwnd, kAsk, 9, 3);
    done = true;
  });
  // Joining first would deadlock: the worker's SendMessage waits for this thread to run the
  // handler.
  pumpUntil(done);
  worker.join();
  EXPECT_EQ(701, fromWorker);
  // The loop above may end as soon as done is set, with posts still queued; this round delivers
  // them.
  QCoreApplication::processEvents();
  // Index 0 is the worker's send, 1 and 2 its posts in posting order.
  ASSERT_EQ(3u, received.size());
  for (const Received& r : received) {
    EXPECT_TRUE(r.onGuiThread);
    EXPECT_EQ(kAsk, r.message);
  }
  EXPECT_EQ(8u, received[1].wParam);
  EXPECT_EQ(3, received[2].lParam);
  SetWindowProc(hwnd, g_previous);
  g_received = nullptr;
}

TEST(WindowTest, AMessagePostedToAWindowThatGoesIsDropped) {
  auto* widget = new QWidget;
  HWND hwnd = windowHandle(widget);
  int calls = 0;
  setMessageHandler(hwnd, kAsk, [&](WPARAM, LPARAM) { return LRESULT(++calls); });
  EXPECT_TRUE(PostMessage(hwnd, kAsk));
  // Deleted while the post is still queued, so the next round of events has a message without a
  // window.
  delete widget;
  QCoreApplication::processEvents();
  EXPECT_EQ(0, calls);
}

TEST(WindowTest, EventsArriveInWindowProcedureOrderWithTheCurrentMessageRecord) {
  QWidget top;
  top.resize(100, 100);
  auto* button = new QPushButton(QStringLiteral("x"), &top);
  button->setGeometry(0, 0, 50, 30);
  top.show();
  // Lets the messages of the first show pass before recording starts.
  QCoreApplication::processEvents();
  HWND hwnd = windowHandle(button);
  std::vector<Received> received;
  g_received = &received;
  g_previous = SetWindowProc(hwnd, &recordingProc);
  QTest::mousePress(button, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
  QTest::mouseRelease(button, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
  QTest::keyPress(button, Qt::Key_A);
  button->setEnabled(false);
  button->hide();
  // Set last, so its message marks the end of the sequence. The wait gives up after five seconds
  // instead of hanging.
  SetTimer(hwnd, 77, 1);
  QElapsedTimer guard;
  guard.start();
  auto sawTimer = [&] {
    for (const Received& r : received)
      if (r.message == WM_TIMER) return true;
    return false;
  };
  while (!sawTimer() && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  KillTimer(hwnd, 77);
  // Drops messages whose number or timing varies and folds neighbouring repeats, so a timer that
  // fires three times counts once.
  std::vector<UINT> messages;
  for (const Received& r : received)
    if (r.message != WM_PAINT && r.message != WM_ERASEBKGND && r.message != WM_MOUSEMOVE &&
        r.message != WM_SETFOCUS && r.message != WM_SETCURSOR && (messages.empty() || messages.back() != r.message))
      messages.push_back(r.message);
  const std::vector<UINT> expected = {WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN,
                                      WM_ENABLE,        WM_SHOWWINDOW,  WM_KILLFOCUS, WM_TIMER};
  // Focus may leave on hide before or after the show message; compare without it.
  std::vector<UINT> withoutFocus;
  for (UINT m : messages)
    if (m != WM_KILLFOCUS) withoutFocus.push_back(m);
  std::vector<UINT> expectedWithoutFocus;
  for (UINT m : expected)
    if (m != WM_KILLFOCUS) expectedWithoutFocus.push_back(m);
  EXPECT_EQ(expectedWithoutFocus, withoutFocus);
  for (const Received& r : received) {
    if (r.message == WM_LBUTTONDOWN) {
      // The position is relative to the button, x in the low word and y in the high one:
      // 0x00060005.
      EXPECT_EQ(MAKELPARAM(5, 6), r.lParam);
      EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT), r.wParam);
    }
    if (r.message == WM_KEYDOWN) EXPECT_EQ(static_cast<WPARAM>('A'), r.wParam);
    if (r.message == WM_TIMER) EXPECT_EQ(77u, r.wParam);
    if (r.message == WM_ENABLE) EXPECT_EQ(0u, r.wParam);
  }
  SetWindowProc(hwnd, g_previous);
  g_received = nullptr;
}

TEST(InputTrackerTest, KeysAndButtonsAreHeldBetweenPressAndRelease) {
  installInputTracker();
  // The key record is shared by the whole process, so a key left down by an earlier test would
  // fail the first check.
  releaseAllKeys();
  QWidget widget;
  widget.resize(50, 50);
  widget.show();
  QCoreApplication::processEvents();
  const struct {
    Qt::Key key;
    int virtualKey;
  } keys[] = {{Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU}, {Qt::Key_Tab, VK_TAB}};
  for (const auto& k : keys) {
    EXPECT_FALSE(isKeyDown(k.virtualKey));
    QTest::keyPress(&widget, k.key);
    EXPECT_TRUE(isKeyDown(k.virtualKey)) << k.virtualKey;
    QTest::keyRelease(&widget, k.key);
    EXPECT_FALSE(isKeyDown(k.virtualKey)) << k.virtualKey;
  }
  QTest::keyPress(&widget, Qt::Key_B, Qt::ShiftModifier);
  EXPECT_TRUE(isKeyDown(VK_SHIFT)) << "a modifier held with another key";
  // Carries no Shift modifier, and no release of Shift itself is sent; this event alone must bring
  // VK_SHIFT up.
  QTest::keyRelease(&widget, Qt::Key_B);
  EXPECT_FALSE(isKeyDown(VK_SHIFT));
  for (const auto& b : {std::pair{Qt::LeftButton, VK_LBUTTON}, std::pair{Qt::RightButton, VK_RBUTTON},
                        std::pair{Qt::MiddleButton, VK_MBUTTON}}) {
    QTest::mousePress(&widget, b.first, {}, QPoint(10, 10));
    EXPECT_TRUE(isKeyDown(b.second));
    QTest::mouseRelease(&widget, b.first, {}, QPoint(10, 10));
    EXPECT_FALSE(isKeyDown(b.second));
  }
}

}  // namespace
