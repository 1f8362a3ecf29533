/*
 * Tests the drawing object that hooks a window, lets it paint into a memory buffer and then puts
 * the result on the screen. Install ties it to a window, and SetSize or a size message gives it a
 * buffer; until then erase and paint messages draw nothing. The tests send messages or grab the
 * widget, then read pixels from the grabbed image or from the buffer itself. Freezing, colour
 * changes and a window destroyed while hooked are checked with the same objects.
 */
#include "Nvx/Dll/NvxQuickDraw.h"

#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A control that paints into the DC it is given with WM_PAINT: a red bar across rows 30-39.
class BarControl : public CWnd {
 public:
  int paints = 0;
  bool gotMemoryDc = false;

 protected:
  // A paint is counted even when wParam brings no DC, but the bar is drawn only into a DC that was
  // passed.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    ++paints;
    if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) {
      gotMemoryDc = dc->isMemoryDC();
      dc->FillSolidRect(0, 30, 100, 10, RGB(255, 0, 0));
    }
    return 0;
  }
};

// The yellow window background shows wherever the drawing object doesn't copy its buffer. Members
// are destroyed in reverse order, quick before control and control before widget, and the
// destructor body has already released the widget by then.
class QuickDrawTest : public ::testing::Test {
 protected:
  QuickDrawTest() {
    widget.resize(100, 60);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 0));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
    control.SubclassWindow(platform::ui::windowHandle(&widget));
  }
  ~QuickDrawTest() override { control.UnsubclassWindow(); }

  QImage Shot() { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Drops the alpha byte so that pixels compare as plain 0xRRGGBB values.
  static QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

  QWidget widget;
  BarControl control;
  CNvxQuickDraw quick;
};

TEST_F(QuickDrawTest, NothingIsDrawnBeforeTheSizeIsKnown) {
  ASSERT_TRUE(quick.Install(&control));
  EXPECT_EQ(nullptr, quick.GetCompDC(&control));
  EXPECT_FALSE(quick.EraseBkgnd(&control));
  // Both messages are answered with 0 and the paint doesn't reach the control, since there is no
  // buffer to paint into yet.
  EXPECT_EQ(0, platform::ui::SendMessage(control.GetSafeHwnd(), WM_ERASEBKGND));
  EXPECT_EQ(0, platform::ui::SendMessage(control.GetSafeHwnd(), WM_PAINT));
  EXPECT_EQ(0, control.paints);
  quick.SetSize(CSize(100, 60));
  EXPECT_NE(nullptr, quick.GetCompDC(&control));
  EXPECT_EQ(TRUE, platform::ui::SendMessage(control.GetSafeHwnd(), WM_ERASEBKGND));
}

TEST_F(QuickDrawTest, TheWindowPaintsIntoTheBufferAndTheExcludedRowsStayUntouched) {
  ASSERT_TRUE(quick.Install(&control));
  quick.SetCustomBkColor(RGB(0, 0, 255));
  quick.SetExcludeFromTop(20);
  quick.SetSize(CSize(100, 60));
  const QImage shot = Shot();
  EXPECT_EQ(1, control.paints);
  EXPECT_TRUE(control.gotMemoryDc);
  // Yellow is the widget's own background, blue the erased buffer from row 20 on, and red the bar
  // that the control drew at rows 30 to 39.
  for (int y = 0; y < 20; ++y) EXPECT_EQ(0xFFFF00u, Rgb(shot, 50, y)) << y;
  EXPECT_EQ(0x0000FFu, Rgb(shot, 50, 20));
  EXPECT_EQ(0xFF0000u, Rgb(shot, 50, 35));
  EXPECT_EQ(0x0000FFu, Rgb(shot, 50, 55));
  // The buffer's excluded rows were never erased either.
  EXPECT_EQ(0u, quick.GetCompDC(&control)->targetImage()->pixel(5, 5) & 0xFFFFFF);
}

TEST_F(QuickDrawTest, WhiteAndAnyOtherColourErase) {
  ASSERT_TRUE(quick.Install(&control));
  quick.SetSize(CSize(100, 60));
  // COLORREF keeps red in the lowest byte, QRgb keeps blue there: 0x00123456 is red 0x56, green
  // 0x34 and blue 0x12, so the expected pixel is 0x563412.
  for (COLORREF colour : {0x00FFFFFFul, 0x00FFFFFEul, 0x00123456ul}) {
    quick.SetCustomBkColor(colour);
    ASSERT_TRUE(quick.EraseBkgnd(&control));
    const QRgb pixel = quick.GetCompDC(&control)->targetImage()->pixel(3, 3) & 0xFFFFFF;
    EXPECT_EQ(qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)) & 0xFFFFFF, pixel) << colour;
  }
}

TEST_F(QuickDrawTest, FreezingDropsPaintsUntilContinued) {
  ASSERT_TRUE(quick.Install(&control));
  quick.SetCustomBkColor(RGB(0, 0, 255));
  quick.SetSize(CSize(100, 60));
  EXPECT_FALSE(quick.StopWindowUpdate());
  EXPECT_TRUE(quick.StopWindowUpdate());
  const QImage frozen = Shot();
  EXPECT_EQ(0, control.paints);
  // The grab shows the widget's yellow: while frozen, neither the blue buffer nor the bar is
  // copied out.
  EXPECT_EQ(0xFFFF00u, Rgb(frozen, 50, 35));
  quick.ContinueWindowUpdate(TRUE);
  const QImage thawed = Shot();
  EXPECT_EQ(1, control.paints);
  EXPECT_EQ(0xFF0000u, Rgb(thawed, 50, 35));
  quick.ContinueWindowUpdate(TRUE);  // not stopped: nothing
  EXPECT_FALSE(quick.StopWindowUpdate());
}

TEST_F(QuickDrawTest, SizeMessagesRebuildTheBufferButAMinimisedWindowKeepsIt) {
  ASSERT_TRUE(quick.Install(&control));
  // The low word of lParam is the width and the high word the height. The minimised message below
  // brings 0 by 0 and must not shrink the buffer.
  platform::ui::SendMessage(control.GetSafeHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(80, 40));
  EXPECT_EQ(CSize(80, 40), quick.GetSize());
  CDC* memory = quick.GetCompDC(&control);
  ASSERT_NE(nullptr, memory);
  EXPECT_EQ(QSize(80, 40), memory->targetImage()->size());
  platform::ui::SendMessage(control.GetSafeHwnd(), WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
  EXPECT_EQ(CSize(80, 40), quick.GetSize());
  quick.SetSize(CSize(-1, 5));
  EXPECT_EQ(CSize(80, 40), quick.GetSize());
}

TEST_F(QuickDrawTest, SystemColourChangesReachOnlyAnUncustomisedBackground) {
  ASSERT_TRUE(quick.Install(&control));
  EXPECT_EQ(platform::ui::GetSysColor(COLOR_WINDOW), quick.GetBkColor());
  quick.SetCustomBkColor(RGB(1, 2, 3));
  platform::ui::SendMessage(control.GetSafeHwnd(), WM_SYSCOLORCHANGE);
  EXPECT_EQ(RGB(1, 2, 3), quick.GetBkColor());
}

TEST_F(QuickDrawTest, InstallingTwiceOrOnADestroyedWindowFails) {
  QWidget other;
  CWnd otherWnd;
  otherWnd.SubclassWindow(platform::ui::windowHandle(&other));
  ASSERT_TRUE(quick.Install(&control));
  EXPECT_FALSE(quick.Install(&otherWnd));
  EXPECT_EQ(&control, quick.GetWindow());
  EXPECT_TRUE(quick.Uninstall());
  EXPECT_FALSE(quick.Uninstall());
  EXPECT_EQ(nullptr, quick.GetWindow());
  otherWnd.UnsubclassWindow();

  // Allocated on the heap so that it can be deleted while hooked. Losing the window ends the hook,
  // but the object still remembers that window, so it can neither be installed elsewhere nor
  // uninstalled.
  auto* doomed = new QWidget;
  CWnd doomedWnd;
  doomedWnd.SubclassWindow(platform::ui::windowHandle(doomed));
  CNvxQuickDraw hook;
  ASSERT_TRUE(hook.Install(&doomedWnd));
  delete doomed;
  EXPECT_FALSE(hook.IsHooked());
  EXPECT_EQ(&doomedWnd, hook.GetWindow());
  EXPECT_FALSE(hook.Install(&control));
  EXPECT_FALSE(hook.Uninstall());
}

class PictureView : public platform::ui::View {
 public:
  int draws = 0;
  void OnDraw(QPainter& painter) override {
    ++draws;
    painter.fillRect(QRect(0, 0, 10, 10), QColor(0, 255, 0));
  }
};

TEST(QuickDrawView, AViewDrawsThroughOnDrawIntoTheBuffer) {
  PictureView view;
  view.resize(40, 30);
  CWnd wnd;
  wnd.SubclassWindow(platform::ui::windowHandle(&view));
  CNvxQuickDraw quick;
  ASSERT_TRUE(quick.Install(&wnd));
  quick.SetSize(CSize(40, 30));
  const QImage shot = view.grab().toImage();
  EXPECT_EQ(1, view.draws);
  EXPECT_EQ(0x00FF00u, shot.pixel(5, 5) & 0xFFFFFF);
  // Unhooked while the window is still attached, the reverse of the order of setting up.
  quick.Uninstall();
  wnd.UnsubclassWindow();
}

}  // namespace
