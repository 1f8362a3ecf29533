// The zoom view offscreen: the window measured, the mouse tools, keys, wheel and scroll bars
// applied, the copy picture and one printed page with its bands.
#include "Nvx/Dll/views/NvxZoomView.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Printing.h"
#include "platform/ui/tests/CursorFileFixture.h"
#include "tools/testsupport/TestSupport.h"

#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr double kTolerance = 1e-9;

// Keeps the bands that printing passes to the two hooks, so their number and position can be
// checked after the print has finished.
class BandRecordingView : public CNvxZoomView {
 public:
  void OnPrintHeader(QPainter*, CRect band) override { headers.push_back(band); }
  void OnPrintFooter(QPainter*, CRect band) override { footers.push_back(band); }
  std::vector<CRect> headers, footers;
};

std::unique_ptr<CNvxZoomView> viewOf(int width, int height, const CNvxRectD& total) {
  auto view = std::make_unique<BandRecordingView>();
  view->resize(width, height);
  // The scroll bar tests ask isVisible, which is false for a child of a window that has not been
  // shown.
  view->show();
  EXPECT_TRUE(view->SetTotalExt(total));
  return view;
}

// The drawing is twice as wide as high, so on a square client the scale is 2 pixels a unit and 100
// pixels stay free above and below. Logical (200, 0) is therefore pixel (400, 300).
TEST(NvxZoomViewTest, TheWindowsClientAreaDrivesTheTransformation) {
  auto view = viewOf(400, 400, {0, 100, 200, 0});
  ASSERT_TRUE(view->IsTrf2DAvail());
  CPoint dp;
  ASSERT_TRUE(view->LPtoDP(200, 0, dp));
  EXPECT_EQ(CPoint(400, 300), dp);
  ASSERT_TRUE(view->LPtoDP(0, 100, dp));
  EXPECT_EQ(CPoint(0, 100), dp);
  EXPECT_FALSE(view->HorizontalScrollBar()->isVisible());  // full zoom: no bars
  EXPECT_FALSE(view->VerticalScrollBar()->isVisible());
}

TEST(NvxZoomViewTest, TheRubberBandZoomsToABandOfSixteenPixelsElseByATenth) {
  struct Case {
    const char* name;
    QPoint press, release;
    CNvxRectD expected;
  };
  // 400 x 400 pixels show (0, 400, 400, 0): one unit a pixel, y upwards.
  const Case cases[] = {
      {"15 x 15 zooms by 0.1 about the click", {100, 100}, {115, 115}, {-80, 480, 280, 120}},
      {"16 x 3 zooms to the band", {100, 100}, {116, 103}, {100, 300, 116, 297}},
  };
  // Pixel (100, 100) is logical (100, 300). The small band keeps 90 % of 400, a width of 360
  // centred on the press point: -80..280 and 480..120. The wide one is taken as drawn, from 100 to
  // 116 and from 300 down to 297, although it is only 3 pixels high.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = viewOf(400, 400, {0, 400, 400, 0});
    view->SetZoomMode(CNvxZoomView::ZoomModeIn);
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, c.press);
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, c.release);
    const CNvxRectD& zoom = view->GetZoomExt();
    EXPECT_NEAR(c.expected.left, zoom.left, kTolerance);
    EXPECT_NEAR(c.expected.top, zoom.top, kTolerance);
    EXPECT_NEAR(c.expected.right, zoom.right, kTolerance);
    EXPECT_NEAR(c.expected.bottom, zoom.bottom, kTolerance);
  }
}

// The steps build on each other, so their order matters: each key or wheel turn starts from the
// extent the one before has left.
TEST(NvxZoomViewTest, KeysWheelAndTheRightButton) {
  auto view = viewOf(400, 400, {0, 400, 400, 0});
  QTest::keyClick(view.get(), Qt::Key_Plus);
  // The plus key takes a tenth off the extent, 400 * 0.9.
  EXPECT_NEAR(360, view->GetZoomExt().Width(), kTolerance);
  QTest::keyClick(view.get(), Qt::Key_Backspace);  // back
  EXPECT_TRUE(view->IsZoomFull());
  QTest::keyClick(view.get(), Qt::Key_Backspace);  // and forth
  EXPECT_NEAR(360, view->GetZoomExt().Width(), kTolerance);
  QTest::keyClick(view.get(), Qt::Key_Right);  // a line: 2.5 % of the drawing width
  // The line is measured on the extent shown, 360 * 0.025 = 9, and not on the total of 400, which
  // would give 10.
  EXPECT_NEAR(200 + 9, view->GetZoomExt().Center().x, kTolerance);
  QTest::keyClick(view.get(), Qt::Key_Home);
  EXPECT_TRUE(view->IsZoomFull());
  // An angle delta of 120 is one notch of a usual wheel. It zooms in by 0.05, half the step of the
  // plus key, so 400 becomes 380.
  QWheelEvent wheel(QPointF(200, 200), view->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  EXPECT_NEAR(380, view->GetZoomExt().Width(), kTolerance);
  view->SetZoomMode(CNvxZoomView::ZoomModeOut);
  QTest::mousePress(view.get(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(CNvxZoomView::ZoomModeNormal, view->GetZoomMode());
  view->SetZoomMode(CNvxZoomView::ZoomModeOff);
  QTest::keyClick(view.get(), Qt::Key_Home);
  // The extent is still the 380 left by the wheel, so a Home key that was not ignored in this mode
  // would show up as full zoom.
  EXPECT_FALSE(view->IsZoomFull());
}

// The numbers are those of a 100 x 100 pixel client, because position and page depend on the
// logical extents and not on the size in pixels. The maximum is the full 65535 with the page
// included, whereas a plain QScrollBar usually leaves the page out of its range.
TEST(NvxZoomViewTest, ScrollBarsShowPositionAndPageAndPan) {
  auto view = viewOf(400, 400, {0, 0, 100, 100});
  ASSERT_TRUE(view->DoZoomInLP(CNvxRectD{25, 25, 75, 75}));
  QScrollBar* bar = view->HorizontalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(21772, bar->value());
  EXPECT_EQ(21992, bar->pageStep());
  EXPECT_EQ(65535, bar->maximum());
  const double before = view->GetZoomExt().Center().x;
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_GT(view->GetZoomExt().Center().x, before);
  // After the pan the bar has to show the position the zoom state worked out, not the one Qt moved
  // the slider to.
  EXPECT_EQ(view->ZoomState().HorizontalBar().pos, bar->value());
  ASSERT_TRUE(view->DoZoomFull());
  EXPECT_FALSE(bar->isVisible());
}

TEST(NvxZoomViewTest, CopyGivesTheClientAreaLessTwoPixels) {
  struct Case {
    int width, height;
    bool picture;
  };
  // A side of 2 leaves 0 pixels and gives no picture, while 3 x 3 is the smallest square client
  // that does, with a single pixel.
  const Case cases[] = {{300, 200, true}, {2, 100, false}, {100, 2, false}, {3, 3, true}};
  for (const Case& c : cases) {
    auto view = viewOf(c.width, c.height, {0, 0, 10, 10});
    QImage image;
    ASSERT_EQ(c.picture, view->GetBitmapFromClientRect(image) != FALSE) << c.width << "x" << c.height;
    if (c.picture) {
      EXPECT_EQ(QSize(c.width - 2, c.height - 2), image.size() / image.devicePixelRatio());
    }
  }
}

// The view is never shown here, so printing has to work from its size and total extent alone. The
// two hooks run once each for the single page.
TEST(NvxZoomViewTest, OnePrintedPageWithHeaderAndFooterBands) {
  testsupport::TempDir scratch;
  BandRecordingView view;
  view.resize(400, 300);
  ASSERT_TRUE(view.SetTotalExt({0, 100, 200, 0}));
  const std::string pdf = scratch.file("zoom.pdf");
  const platform::ui::PrintResult result = platform::ui::printViewToPdf(view, pdf);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(1, result.pages);
  QFile file(QString::fromStdString(pdf));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
  ASSERT_EQ(1u, view.headers.size());
  ASSERT_EQ(1u, view.footers.size());
  const CRect header = view.headers[0], footer = view.footers[0];
  // The header starts at the top of the page and ends above the footer, with a gap between them
  // for the drawing. Both bands span the same width.
  EXPECT_EQ(0, header.top);
  EXPECT_GT(header.bottom, header.top);
  EXPECT_LT(header.bottom, footer.top);
  EXPECT_GT(footer.bottom, footer.top);
  EXPECT_EQ(header.left, footer.left);
  EXPECT_EQ(header.right, footer.right);
  // Back on screen afterwards.
  EXPECT_TRUE(view.GetClientRectDP().IsEqual({0, 0, 400, 300}));
}

// Zoom cursors 300 (hot spot 5, 9) and 301 (hot spot 20, 3) of a test module.
HINSTANCE zoomCursorModule() {
  // The static initialiser runs once per process, so the cursors are registered a single time
  // although several tests ask for the module. The different hot spots are what lets a test tell
  // the two cursors apart.
  static HINSTANCE module = [] {
    HINSTANCE m = platform::ui::resourceModule("ZoomCursorModule");
    m->addResource(platform::ui::kCursorResource, 300, uitest::cursorFile(5, 9));
    m->addResource(platform::ui::kCursorResource, 301, uitest::cursorFile(20, 3));
    return m;
  }();
  return module;
}

TEST(NvxZoomViewTest, SetZoomCursorLoadsBothOrReportsFailure) {
  auto view = viewOf(400, 400, {0, 400, 400, 0});
  EXPECT_FALSE(view->SetZoomCursor(nullptr, 300, 301));
  // One missing cursor makes the whole call fail even though 300 exists, and a later call with
  // both present still succeeds.
  EXPECT_FALSE(view->SetZoomCursor(zoomCursorModule(), 300, 399)) << "the zoom-out cursor is missing";
  EXPECT_TRUE(view->SetZoomCursor(zoomCursorModule(), 300, 301));
}

// The rows run on one view and each starts in the mode the row before has left, so Escape leaves
// the zoom-in tool and the right button the zoom-out tool. Both lead to the normal mode and its
// arrow.
TEST(NvxZoomViewTest, TheToolsShowTheirCursorsAndLeavingAToolShowsTheViewsOwn) {
  struct Step {
    const char* what;
    std::function<void(CNvxZoomView&)> act;
    CNvxZoomView::enmZoomMode mode;
    QPoint hotSpot;  // (-1, -1): the view's own cursor
  };
  const QPoint own(-1, -1);
  const Step steps[] = {
      {"zoom in", [](CNvxZoomView& v) { v.SetZoomMode(CNvxZoomView::ZoomModeIn); }, CNvxZoomView::ZoomModeIn, {5, 9}},
      {"Escape", [](CNvxZoomView& v) { QTest::keyClick(&v, Qt::Key_Escape); }, CNvxZoomView::ZoomModeNormal, own},
      {"zoom out", [](CNvxZoomView& v) { v.SetZoomMode(CNvxZoomView::ZoomModeOut); }, CNvxZoomView::ZoomModeOut,
       {20, 3}},
      {"right button",
       [](CNvxZoomView& v) { QTest::mousePress(&v, Qt::RightButton, Qt::NoModifier, QPoint(10, 10)); },
       CNvxZoomView::ZoomModeNormal, own},
      {"off", [](CNvxZoomView& v) { v.SetZoomMode(CNvxZoomView::ZoomModeOff); }, CNvxZoomView::ZoomModeOff, own},
  };
  auto view = viewOf(400, 400, {0, 400, 400, 0});
  ASSERT_TRUE(view->SetZoomCursor(zoomCursorModule(), 300, 301));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(*view);
    EXPECT_EQ(step.mode, view->GetZoomMode());
    // The arrow is not a bitmap cursor, so the checks of hot spot and pixmap below apply only to
    // the tools.
    if (step.hotSpot == own) {
      EXPECT_EQ(Qt::ArrowCursor, view->cursor().shape());
      continue;
    }
    ASSERT_EQ(Qt::BitmapCursor, view->cursor().shape());
    EXPECT_EQ(step.hotSpot, view->cursor().hotSpot());
    EXPECT_EQ(QSize(32, 32), view->cursor().pixmap().size());
  }
}

// Choosing a tool before its cursors are loaded still changes the mode but leaves the arrow.
// SetZoomCursor then has to update the window itself, since no further mode change follows to do
// it.
TEST(NvxZoomViewTest, AToolWithoutItsCursorKeepsTheCursorShown) {
  auto view = viewOf(400, 400, {0, 400, 400, 0});
  view->SetZoomMode(CNvxZoomView::ZoomModeIn);
  EXPECT_EQ(Qt::ArrowCursor, view->cursor().shape()) << "no cursor loaded";
  ASSERT_TRUE(view->SetZoomCursor(zoomCursorModule(), 300, 301));
  EXPECT_EQ(QPoint(5, 9), view->cursor().hotSpot()) << "the tool in use shows its new cursor";
}

}  // namespace
