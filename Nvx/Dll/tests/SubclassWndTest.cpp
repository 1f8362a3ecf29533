/*
 * Checks how several hook objects share one window: the newest sees a message first and passes it
 * down to older hooks and finally the window's own procedure. Hooks and window write to one shared
 * log, so the order of its entries is the path a message took. The tests then change that path by
 * swallowing messages, altering values, unhooking in different orders and destroying either the
 * window or a hook.
 */
#include "Nvx/Dll/NvxSubclassWnd.h"

#include "platform/ui/Window.h"
#include "platform/ui/winapi/CurrentMessage.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::ui::windowHandle;

constexpr UINT kProbe = WM_USER + 7;

struct Seen {
  std::string hook;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Logs the message before anything else, so even a swallowed one leaves a trace. The switches are
// tried in order: swallow wins over passOtherValues, which wins over useDefault.
class RecordingHook : public CNvxSubclassWnd {
 public:
  RecordingHook(std::string name, std::vector<Seen>& log) : name_(std::move(name)), log_(log) {}
  bool swallow = false;
  bool passOtherValues = false;
  bool useDefault = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    log_.push_back({name_, message, wParam, lParam});
    // WM_DESTROY is let through even when swallowing, so that the hooks are still removed when the
    // window goes.
    if (swallow && message != WM_DESTROY) return 42;
    if (passOtherValues) return CNvxSubclassWnd::WindowProc(message, wParam + 1000, lParam + 1000);
    if (useDefault) return Default();
    return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::string name_;
  // Refers to the fixture's log, which must outlive the hook.
  std::vector<Seen>& log_;
};

// A widget that counts what reaches its own handling.
class CountingWidget : public QWidget {
 public:
  int paints = 0;
  int resizes = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
  void resizeEvent(QResizeEvent*) override { ++resizes; }
};

std::vector<std::string> order(const std::vector<Seen>& log, UINT message) {
  std::vector<std::string> names;
  for (const Seen& s : log)
    if (s.message == message) names.push_back(s.hook);
  return names;
}

class NvxSubclassWndTest : public ::testing::Test {
 protected:
  NvxSubclassWndTest() {
    top.resize(200, 100);
    // Allocated on the heap with top as parent, so a test may delete it itself; otherwise top
    // deletes it.
    widget = new CountingWidget;
    widget->setParent(&top);
    widget->setGeometry(0, 0, 100, 50);
    top.show();
    QCoreApplication::processEvents();
    // Showing the window may already have caused paints and resizes, so the counters start again
    // from zero.
    widget->paints = 0;
    widget->resizes = 0;
    hwnd = windowHandle(widget);
    // Stands for the window at the end of the chain. Its result 7 differs from the 42 of a
    // swallowing hook, so the return value tells who answered.
    platform::ui::setMessageHandler(hwnd, kProbe, [this](WPARAM w, LPARAM l) {
      log.push_back({"window", kProbe, w, l});
      return LRESULT{7};
    });
  }
  QWidget top;
  CountingWidget* widget;
  HWND hwnd;
  std::vector<Seen> log;
};

// Hooks leave in the order middle, oldest, last, which covers each way of relinking the chain. The
// widget's own procedure may come back only when the last hook has gone, or C would stop receiving
// messages.
TEST_F(NvxSubclassWndTest, MessagesTravelFromTheNewestHookToTheWindow) {
  RecordingHook a("A", log), b("B", log), c("C", log);
  ASSERT_TRUE(a.HookWindow(hwnd));
  ASSERT_TRUE(b.HookWindow(hwnd));
  ASSERT_TRUE(c.HookWindow(hwnd));
  EXPECT_EQ(7, platform::ui::SendMessage(hwnd, kProbe, 1, 2));
  EXPECT_EQ((std::vector<std::string>{"C", "B", "A", "window"}), order(log, kProbe));

  log.clear();
  b.swallow = true;
  EXPECT_EQ(42, platform::ui::SendMessage(hwnd, kProbe, 1, 2));
  EXPECT_EQ((std::vector<std::string>{"C", "B"}), order(log, kProbe)) << "B swallows it";

  log.clear();
  ASSERT_TRUE(b.UnhookWindow());
  EXPECT_EQ(7, platform::ui::SendMessage(hwnd, kProbe, 1, 2));
  EXPECT_EQ((std::vector<std::string>{"C", "A", "window"}), order(log, kProbe)) << "the middle one left";
  EXPECT_FALSE(b.IsHooked());
  EXPECT_FALSE(b.UnhookWindow());

  ASSERT_TRUE(a.UnhookWindow());  // the oldest, while a newer one stays
  EXPECT_NE(&platform::ui::WidgetWindowProc, platform::ui::GetWindowProc(hwnd));
  log.clear();
  platform::ui::SendMessage(hwnd, kProbe, 1, 2);
  EXPECT_EQ((std::vector<std::string>{"C", "window"}), order(log, kProbe));

  ASSERT_TRUE(c.UnhookWindow());
  EXPECT_EQ(&platform::ui::WidgetWindowProc, platform::ui::GetWindowProc(hwnd)) << "the last one puts back the procedure";
  EXPECT_FALSE(CNvxSubclassWnd::IsWindowHooked(hwnd));
}

// Hooking the same window again succeeds without adding a second link. Another window is refused
// while the first is hooked, and so is a null handle.
TEST_F(NvxSubclassWndTest, HookingTwice) {
  RecordingHook a("A", log);
  QWidget other(&top);
  EXPECT_TRUE(a.HookWindow(hwnd));
  EXPECT_TRUE(a.HookWindow(hwnd));
  EXPECT_FALSE(a.HookWindow(windowHandle(&other)));
  EXPECT_EQ(hwnd, a.GetHookedWindow());
  platform::ui::SendMessage(hwnd, kProbe);
  EXPECT_EQ((std::vector<std::string>{"A", "window"}), order(log, kProbe)) << "hooked once";
  RecordingHook stray("S", log);
  EXPECT_FALSE(stray.HookWindow(nullptr));
}

TEST_F(NvxSubclassWndTest, QtEventsArriveAsMessagesAndASwallowedPaintDrawsNothing) {
  RecordingHook a("A", log);
  ASSERT_TRUE(a.HookWindow(hwnd));
  widget->resize(120, 60);
  ASSERT_FALSE(order(log, WM_SIZE).empty());
  const Seen& size = [&]() -> const Seen& {
    for (const Seen& s : log)
      if (s.message == WM_SIZE) return s;
    // Needed only so that every path returns; the assertion above guarantees that a WM_SIZE entry
    // is found.
    return log.front();
  }();
  EXPECT_EQ(120, LOWORD(size.lParam));
  EXPECT_EQ(60, HIWORD(size.lParam));
  EXPECT_EQ(1, widget->resizes) << "passed on, the widget's own handling ran";

  widget->repaint();
  EXPECT_EQ((std::vector<std::string>{"A"}), order(log, WM_ERASEBKGND));
  EXPECT_EQ(1, widget->paints);
  a.swallow = true;
  widget->repaint();
  EXPECT_EQ(1, widget->paints) << "a swallowed paint never reaches the widget";
  a.swallow = false;
  ASSERT_TRUE(a.UnhookWindow());
  widget->repaint();
  EXPECT_EQ(2, widget->paints) << "unhooked, the widget paints as before";
}

// C receives 5, 6 and passes on 1005, 1006, which B sees. B's Default() ignores those and forwards
// the dispatched 5, 6 to A. The log therefore holds C, B, A and window at indexes 0 to 3.
TEST_F(NvxSubclassWndTest, DefaultForwardsTheValuesTheWindowProcedureWasCalledWith) {
  RecordingHook a("A", log), b("B", log), c("C", log);
  a.HookWindow(hwnd);
  b.HookWindow(hwnd);
  c.HookWindow(hwnd);
  c.passOtherValues = true;
  b.useDefault = true;
  platform::ui::currentMessage() = MSG{};
  // A marker value, to show that dispatching restores the previous record and does not merely
  // clear it.
  platform::ui::currentMessage().message = 0x1234;
  platform::ui::SendMessage(hwnd, kProbe, 5, 6);
  ASSERT_EQ(4u, log.size());
  EXPECT_EQ(1005u, log[1].wParam) << "B saw what C passed on";
  EXPECT_EQ(5u, log[2].wParam) << "B's Default forwards the dispatched values";
  EXPECT_EQ(6, log[2].lParam);
  EXPECT_EQ(0x1234u, platform::ui::currentMessage().message) << "the record is put back after dispatch";
}

// The hook objects outlive the window here, so they must be detached by its destruction. Each
// still sees WM_DESTROY, newest first, but none sees WM_NCDESTROY.
TEST_F(NvxSubclassWndTest, DestroyingTheWindowRemovesEveryHookAfterWmDestroy) {
  auto a = std::make_unique<RecordingHook>("A", log);
  auto b = std::make_unique<RecordingHook>("B", log);
  a->HookWindow(hwnd);
  b->HookWindow(hwnd);
  delete widget;
  EXPECT_EQ((std::vector<std::string>{"B", "A"}), order(log, WM_DESTROY));
  EXPECT_TRUE(order(log, WM_NCDESTROY).empty()) << "the hooks are gone before WM_NCDESTROY";
  EXPECT_FALSE(a->IsHooked());
  EXPECT_FALSE(b->IsHooked());
  EXPECT_FALSE(CNvxSubclassWnd::IsWindowHooked(hwnd));
  EXPECT_FALSE(platform::ui::IsWindow(hwnd));
}

TEST_F(NvxSubclassWndTest, DestroyWindowSendsWmDestroyWhileTheWidgetLives) {
  RecordingHook a("A", log);
  a.HookWindow(hwnd);
  EXPECT_TRUE(platform::ui::DestroyWindow(hwnd));
  EXPECT_EQ((std::vector<std::string>{"A"}), order(log, WM_DESTROY));
  EXPECT_FALSE(a.IsHooked());
  EXPECT_FALSE(platform::ui::DestroyWindow(hwnd));
}

// The inner scope ends B's life while the window stays. Without unhooking in its destructor, the
// next message would be sent to a dead object.
TEST_F(NvxSubclassWndTest, DestroyingAHookObjectUnhooksIt) {
  RecordingHook a("A", log);
  a.HookWindow(hwnd);
  {
    RecordingHook b("B", log);
    b.HookWindow(hwnd);
  }
  platform::ui::SendMessage(hwnd, kProbe);
  EXPECT_EQ((std::vector<std::string>{"A", "window"}), order(log, kProbe));
}

TEST(NvxSubclassWndClassTest, IsCreatableAtRunTime) {
  std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CNvxSubclassWnd"));
  ASSERT_NE(nullptr, made);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CNvxSubclassWnd)));
  EXPECT_FALSE(static_cast<CNvxSubclassWnd*>(made.get())->IsHooked());
}

}  // namespace
