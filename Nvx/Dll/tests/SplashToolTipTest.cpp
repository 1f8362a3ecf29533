/*
 * Drives a splash window and a tooltip window with window messages and reads the results back from
 * the Qt widgets behind them. Each fixture wraps a plain QWidget as a CWnd, whose state shows side
 * effects such as being disabled or receiving a forwarded click. A sent message has taken effect
 * when the call returns, while a posted close needs Pump() before its result can be seen.
 * Placement arithmetic is tested separately through static functions that need no window.
 */
#include "Nvx/Dll/NvxWndSplash.h"
#include "Nvx/Dll/NvxWndToolTip.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QToolTip>
#include <QWidget>
#include "Nvx/Dll/tests/PictureFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using nvxtest::kPictures;

HINSTANCE Module() {
  HINSTANCE module = platform::ui::resourceModule("NvxSplashTest");
  module->addResource(platform::ui::ResourceType::Bitmap, 500, nvxtest::PictureBytes("colour-5x6.bmp"));
  return module;
}

// Runs posted messages (the splash closes itself by a posted WM_CLOSE).
void Pump() {
  // Several rounds also run events posted while others are handled, and the fixed count ends the
  // loop even when a window stays open.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class SplashTest : public ::testing::Test {
 protected:
  SplashTest() {
    parentWidget.resize(200, 100);
    parent.SubclassWindow(platform::ui::windowHandle(&parentWidget));
  }
  // Detaches while both members are still alive; they are destroyed after this body has run,
  // parent first and parentWidget last.
  ~SplashTest() override { parent.UnsubclassWindow(); }
  QWidget parentWidget;
  CWnd parent;
};

// Create is given 0, 0, yet the window must land on CentredPosition for the 5 x 6 picture. The
// TRUE passed last to Create disables the parent, and closing has to enable it again, or the
// application would stay locked.
TEST_F(SplashTest, AResourcePictureIsCentredAndTheParentDisabledUntilItCloses) {
  CNvxWndSplash splash(Module(), 500, TRUE, 60000, TRUE);
  splash.SetTaskbarTitle("Start");
  ASSERT_TRUE(splash.Create(&parent, 0, 0, TRUE));
  QWidget* window = splash.widget();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(QSize(5, 6), window->size());
  const CPoint centre = CNvxWndSplash::CentredPosition(platform::ui::GetSystemMetrics(SM_CXSCREEN),
                                                       platform::ui::GetSystemMetrics(SM_CYSCREEN), 5, 6);
  EXPECT_EQ(QPoint(centre.x, centre.y), window->pos());
  EXPECT_EQ(QString("Start"), window->windowTitle());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(CNvxWndSplash::kTimerId, splash.TimerId());
  EXPECT_FALSE(parentWidget.isEnabled());
  EXPECT_EQ(5, splash.Picture().GetWidth());
  platform::ui::SendMessage(splash.GetSafeHwnd(), WM_CLOSE);
  EXPECT_EQ(nullptr, splash.GetSafeHwnd());
  EXPECT_TRUE(parentWidget.isEnabled());
}

// The offset is (screen - picture) / 2 in integer division, which drops the fraction: (1024 - 5) /
// 2 gives 509, (1024 - 1025) / 2 gives 0 and (1024 - 1027) / 2 gives -1. A right shift would turn
// the last two into -1 and -2.
TEST_F(SplashTest, CentringRoundsHalvesTowardZero) {
  const struct {
    int sw, sh, w, h, x, y;
  } cases[] = {{1024, 768, 5, 6, 509, 381}, {1024, 768, 1025, 769, 0, 0}, {1024, 768, 1027, 770, -1, -1},
               {100, 100, 100, 100, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CPoint(c.x, c.y), CNvxWndSplash::CentredPosition(c.sw, c.sh, c.w, c.h)) << c.w << " x " << c.h;
}

TEST_F(SplashTest, ACaptionClickAndAKeyCloseItWhenAskedTo) {
  for (UINT message : {static_cast<UINT>(WM_NCLBUTTONDOWN), static_cast<UINT>(WM_KEYDOWN),
                       static_cast<UINT>(WM_RBUTTONDOWN)}) {
    CNvxWndSplash splash(Module(), 500, FALSE, 60000, TRUE);
    ASSERT_TRUE(splash.Create(&parent, 0, 0, TRUE));
    // Handling the input returns 0 and leaves the window standing, since the close is posted. The
    // window disappears in Pump(), after the input message has been dealt with.
    EXPECT_EQ(0, platform::ui::SendMessage(splash.GetSafeHwnd(), message));
    EXPECT_NE(nullptr, splash.GetSafeHwnd());
    Pump();
    EXPECT_EQ(nullptr, splash.GetSafeHwnd()) << message;
    EXPECT_TRUE(parentWidget.isEnabled());
  }
}

// kNever outranks close-on-input, which is TRUE here: no timer is started, and neither input nor a
// timer message carrying the right id closes the window. The parent stays enabled because Create
// got FALSE as its last argument.
TEST_F(SplashTest, WithoutATimeOutNothingClosesIt) {
  CNvxWndSplash splash(Module(), 500, FALSE, CNvxWndSplash::kNever, TRUE);
  ASSERT_TRUE(splash.Create(&parent, 0, 0, FALSE));
  EXPECT_EQ(0u, splash.TimerId());
  for (UINT message : {static_cast<UINT>(WM_NCLBUTTONDOWN), static_cast<UINT>(WM_KEYDOWN),
                       static_cast<UINT>(WM_LBUTTONDOWN)})
    platform::ui::SendMessage(splash.GetSafeHwnd(), message);
  platform::ui::SendMessage(splash.GetSafeHwnd(), WM_TIMER, CNvxWndSplash::kTimerId);
  Pump();
  EXPECT_NE(nullptr, splash.GetSafeHwnd());
  EXPECT_TRUE(parentWidget.isEnabled());
}

TEST_F(SplashTest, TheTimerClosesItAndInputWithoutCloseOnInputDoesNot) {
  // A time-out far beyond the test: only the timer message sent below may close it.
  CNvxWndSplash splash(Module(), 500, FALSE, 600000, FALSE);
  ASSERT_TRUE(splash.Create(&parent, 0, 0, TRUE));
  platform::ui::SendMessage(splash.GetSafeHwnd(), WM_KEYDOWN, VK_SPACE);
  // A timer id other than kTimerId has to be ignored.
  platform::ui::SendMessage(splash.GetSafeHwnd(), WM_TIMER, 4712);
  Pump();
  EXPECT_NE(nullptr, splash.GetSafeHwnd());
  platform::ui::SendMessage(splash.GetSafeHwnd(), WM_TIMER, CNvxWndSplash::kTimerId);
  Pump();
  EXPECT_EQ(nullptr, splash.GetSafeHwnd());
  EXPECT_TRUE(parentWidget.isEnabled());
}

TEST_F(SplashTest, AFileThatDoesNotLoadFallsBackToTheResource) {
  const std::string missing = kPictures + "missing.bmp";
  CNvxWndSplash fallback(missing.c_str(), FALSE, CNvxWndSplash::kNever, FALSE);
  EXPECT_FALSE(fallback.Create(&parent, 0, 0, FALSE));
  EXPECT_EQ(nullptr, fallback.GetSafeHwnd());
  const std::string file = kPictures + "halves-16x8.jpg";
  CNvxWndSplash fromFile(file.c_str(), FALSE, CNvxWndSplash::kNever, FALSE);
  ASSERT_TRUE(fromFile.Create(&parent, 0, 0, FALSE));
  EXPECT_EQ(QSize(16, 8), fromFile.widget()->size());
  // Module() registers bitmap 500 but not 599, so Create fails although it was asked to disable
  // the parent. The parent must come out enabled, as no window exists whose closing could release
  // it.
  CNvxWndSplash none(Module(), 599, FALSE, CNvxWndSplash::kNever, FALSE);
  EXPECT_FALSE(none.Create(&parent, 0, 0, TRUE));
  EXPECT_TRUE(parentWidget.isEnabled());
}

TEST_F(SplashTest, ADibSplashShowsItsComposition) {
  CNvxDib layer;
  layer.Create(64, -32);
  layer.Fill(RGB(0, 64, 128));
  layer.FillAlphaGradient(0, 255, TRUE);
  CNvxDib overlay;
  overlay.Create(64, -32);
  overlay.Fill(RGB(255, 255, 0), 255);
  // Alpha rises from left to right over 64 columns: column x gets x * 255 / 64, so 0 at the left
  // edge and 251 at column 63.
  overlay.FillAlphaGradient(0, 255, TRUE);
  CNvxDib picture;
  picture.Create(64, -32);
  picture.Fill(RGB(0, 64, 128));
  ASSERT_TRUE(picture.CopyFromDibAlpha(&overlay, 0, 0));
  picture.FillStippledRect(0, 24, 64, 8, RGB(255, 0, 0));
  CNvxWndSplash splash(&picture, FALSE, CNvxWndSplash::kNever, FALSE);
  ASSERT_TRUE(splash.Create(nullptr, 0, 0, FALSE));
  const QImage shot = splash.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  shot.save(QString(TERRAK_ARTIFACT_DIR) + "/nvx-splash-dib-composition.png");
  EXPECT_EQ(QSize(64, 32), shot.size());
  EXPECT_EQ(qRgb(0, 64, 128), shot.pixel(0, 0));           // alpha 0: the base colour
  // The values fit weights of 251/256 for the yellow overlay and 5/256 for the base: red 255 * 251
  // / 256 = 250, green (255 * 251 + 64 * 5) / 256 = 251, blue 128 * 5 / 256 = 2.
  EXPECT_EQ(qRgb(250, 251, 2), shot.pixel(63, 0));  // overlay at alpha 251 (63 x 255 / 64)
  EXPECT_EQ(qRgb(255, 0, 0), shot.pixel(1, 24));           // stipple
}

// The anchor names the part of the tooltip that sits on the point 100, 100. Left starts there,
// Right ends there and so starts at 100 - 31 = 69, and Centered subtracts half the size rounded
// down: 100 - 15 = 85 across, 100 - 8 = 92 down.
TEST(NvxToolTip, NineAnchorsPlaceTheTooltipAroundThePoint) {
  const CSize size(31, 17);
  const struct {
    int h, v;
    CRect expected;
  } cases[] = {
      {CNvxWndToolTip::Left, CNvxWndToolTip::Top, CRect(100, 100, 131, 117)},
      {CNvxWndToolTip::Left, CNvxWndToolTip::Centered, CRect(100, 92, 131, 109)},
      {CNvxWndToolTip::Left, CNvxWndToolTip::Bottom, CRect(100, 83, 131, 100)},
      {CNvxWndToolTip::Centered, CNvxWndToolTip::Top, CRect(85, 100, 116, 117)},
      {CNvxWndToolTip::Centered, CNvxWndToolTip::Centered, CRect(85, 92, 116, 109)},
      {CNvxWndToolTip::Centered, CNvxWndToolTip::Bottom, CRect(85, 83, 116, 100)},
      {CNvxWndToolTip::Right, CNvxWndToolTip::Top, CRect(69, 100, 100, 117)},
      {CNvxWndToolTip::Right, CNvxWndToolTip::Centered, CRect(69, 92, 100, 109)},
      {CNvxWndToolTip::Right, CNvxWndToolTip::Bottom, CRect(69, 83, 100, 100)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, CNvxWndToolTip::AnchoredRect(c.h, c.v, 100, 100, size)) << c.h << "," << c.v;
}

class ToolTipTest : public ::testing::Test {
 protected:
  ToolTipTest() {
    ownerWidget.resize(300, 200);
    ownerWidget.move(0, 0);
    ownerWidget.show();
    owner.SubclassWindow(platform::ui::windowHandle(&ownerWidget));
  }
  ~ToolTipTest() override { owner.UnsubclassWindow(); }
  QWidget ownerWidget;
  // Counts the clicks that reach it.
  class Owner : public CWnd {
   public:
    int clicks = 0;
    LPARAM where = 0;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_LBUTTONDOWN) ++clicks, where = lParam;
      return CWnd::WindowProc(message, wParam, lParam);
    }
  } owner;
};

// The displayed text gets a space on each side, and line feeds and tabs turn into spaces, which
// keeps it on one line.
TEST_F(ToolTipTest, ShowingPlacesTheWindowAndALineFeedIsASpace) {
  CNvxWndToolTip tip;
  ASSERT_TRUE(tip.CreatePopUpNA(&owner));
  EXPECT_FALSE(tip.IsTooltipVisible());
  tip.ShowCenteredBottom("abc", 100, 100);
  EXPECT_TRUE(tip.IsTooltipVisible());
  const CSize size = tip.TextSize();
  EXPECT_EQ(" abc ", tip.DisplayText());
  const QRect geometry = tip.widget()->geometry();
  // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge that
  // should meet y = 100.
  EXPECT_EQ(100, geometry.bottom() + 1);
  EXPECT_EQ(100 - size.cx / 2, geometry.left());
  EXPECT_EQ(size.cx, geometry.width());

  tip.ShowLeftTop("Zeile 1\nZeile 2\tEnde", 10, 10);
  EXPECT_EQ(" Zeile 1 Zeile 2 Ende ", tip.DisplayText());
  const QImage shot = tip.widget()->grab().toImage();
  shot.save(QString(TERRAK_ARTIFACT_DIR) + "/nvx-tooltip.png");
  CClientDC dc(&tip);
  dc.SelectFont(QFont(tip.widget()->font()));
  EXPECT_EQ(tip.TextSize().cy, tip.widget()->height());
  EXPECT_LT(tip.widget()->height(), 2 * QFontMetrics(QToolTip::font()).height());

  tip.ShowLeftTop("", 10, 10);
  EXPECT_EQ(QSize(0, 0), tip.widget()->size());
  tip.Hide();
  EXPECT_FALSE(tip.IsTooltipVisible());
  EXPECT_FALSE(tip.widget()->isVisible());
}

// After a click the tooltip remembers what it showed and where. Asking for "Punkt 17" at 40, 50
// again leaves it hidden, so it does not pop up again under the resting mouse, while a move by one
// pixel or another text shows it.
TEST_F(ToolTipTest, AClickHidesItForTheSameTextAndPlaceAndIsPassedOn) {
  CNvxWndToolTip tip;
  ASSERT_TRUE(tip.CreatePopUpNA(&owner));
  tip.HideOnClick(TRUE, TRUE);
  BOOL forward = FALSE;
  // This overload reads the settings: it returns the hide flag and writes the forward flag through
  // the pointer.
  EXPECT_TRUE(tip.HideOnClick(&forward));
  EXPECT_TRUE(forward);
  tip.ShowLeftTop("Punkt 17", 40, 50);
  platform::ui::SendMessage(tip.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 3));
  EXPECT_FALSE(tip.IsTooltipVisible());
  EXPECT_EQ(1, owner.clicks);
  // The forwarded position must be in the owner's client coordinates, so the point 2, 3 is mapped
  // from the tooltip through the screen to the owner.
  const QPoint expected = ownerWidget.mapFromGlobal(tip.widget()->mapToGlobal(QPoint(2, 3)));
  EXPECT_EQ(MAKELPARAM(expected.x(), expected.y()), owner.where);
  tip.ShowLeftTop("Punkt 17", 40, 50);
  EXPECT_FALSE(tip.IsTooltipVisible());
  tip.ShowLeftTop("Punkt 17", 41, 50);
  EXPECT_TRUE(tip.IsTooltipVisible());
  platform::ui::SendMessage(tip.GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 3));
  EXPECT_FALSE(tip.IsTooltipVisible());
  tip.ShowLeftTop("Punkt 18", 41, 50);
  EXPECT_TRUE(tip.IsTooltipVisible());
}

// CreatePopUp counts as visible at once, unlike CreatePopUpNA. The first WM_MOUSELEAVE must have
// no effect because hiding on leave has not been switched on yet; the same message hides the
// window after HideOnLeave(TRUE).
TEST_F(ToolTipTest, LeavingHidesItOnlyWhenAsked) {
  CNvxWndToolTip tip;
  ASSERT_TRUE(tip.CreatePopUp(&owner));
  EXPECT_TRUE(tip.IsTooltipVisible());
  tip.ShowRightBottom("Höhe", 200, 150);
  platform::ui::SendMessage(tip.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  platform::ui::SendMessage(tip.GetSafeHwnd(), WM_MOUSELEAVE);
  EXPECT_TRUE(tip.IsTooltipVisible());
  tip.HideOnLeave(TRUE);
  EXPECT_TRUE(tip.HideOnLeave());
  platform::ui::SendMessage(tip.GetSafeHwnd(), WM_MOUSELEAVE);
  EXPECT_FALSE(tip.IsTooltipVisible());
  // Activating mode hides by moving the window to an empty rectangle.
  EXPECT_EQ(QSize(0, 0), tip.widget()->size());
}

}  // namespace
