/*
 * Exercises the zoom arithmetic of CNvxZoomState without a window: a client rectangle in device
 * pixels and a total extent in logical units go in, and zoom extents, scroll bar values and
 * converted points come out. A usable transformation needs both inputs, so the tests set the
 * client and the total extent before they zoom or scroll. Expected values are worked out by hand
 * from simple 100-unit drawings. Several tests run the same request on a downward drawing (top
 * less than bottom) and an upward one (top greater than bottom), because the sign of the y axis
 * reverses limits and scroll directions.
 */
#include "Nvx/Dll/views/NvxZoomState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kTolerance = 1e-9;

// A 100 x 100 drawing on a 100 x 100 pixel client, zoomed to its middle half.
CNvxZoomState middleHalf(const CNvxRectD& total, const CNvxRectD& zoom) {
  // The helper returns a value, so it has to use EXPECT: gtest's ASSERT macros return from the
  // function and compile only where it returns void.
  CNvxZoomState state;
  state.SetClientRectDP({0, 0, 100, 100});
  EXPECT_TRUE(state.SetTotalExt(total));
  EXPECT_TRUE(state.DoZoomInLP(zoom));
  return state;
}

void expectRect(const CNvxRectD& expected, const CNvxRectD& actual) {
  EXPECT_NEAR(expected.left, actual.left, kTolerance);
  EXPECT_NEAR(expected.top, actual.top, kTolerance);
  EXPECT_NEAR(expected.right, actual.right, kTolerance);
  EXPECT_NEAR(expected.bottom, actual.bottom, kTolerance);
}

// The 200 x 100 drawing on 400 x 400 pixels gets the smaller of the two possible scales, 400 / 200
// = 2 against 400 / 100 = 4. The drawing is then 200 pixels high, and the spare 200 are split
// evenly, so y = 100 lands on pixel row 100 and y = 0 on row 300.
TEST(NvxZoomStateTest, AnUpwardDrawingIsCentredWithOneScale) {
  CNvxZoomState state;
  state.SetClientRectDP({0, 0, 400, 400});
  ASSERT_TRUE(state.SetTotalExt({0, 100, 200, 0}));
  ASSERT_TRUE(state.IsTrf2DAvail());
  struct Case {
    CNvxPointD lp, dp;
  };
  const Case cases[] = {{{0, 100}, {0, 100}}, {{200, 0}, {400, 300}}, {{100, 50}, {200, 200}}};
  for (const Case& c : cases) {
    // The conversions overwrite their argument, so DPtoLP below receives the result of LPtoDP and
    // the loop checks a full round trip.
    CNvxPointD p = c.lp;
    ASSERT_TRUE(state.LPtoDP(p));
    EXPECT_NEAR(c.dp.x, p.x, kTolerance);
    EXPECT_NEAR(c.dp.y, p.y, kTolerance);
    ASSERT_TRUE(state.DPtoLP(p));
    EXPECT_NEAR(c.lp.x, p.x, kTolerance);
    EXPECT_NEAR(c.lp.y, p.y, kTolerance);
  }
  double length = 50;
  state.LPtoDPV(length);
  EXPECT_NEAR(100, length, kTolerance);
  state.DPtoLPH(length);
  EXPECT_NEAR(50, length, kTolerance);
}

TEST(NvxZoomStateTest, ZoomRequestsAreRefusedWithoutATransformation) {
  struct Case {
    const char* name;
    CNvxRectD client;
    int frame;
  };
  // The second row fails because 60 pixels of margin on both sides take 120 from a client of 100.
  // SetTotalExt still succeeds in both rows, so a stored total extent alone does not make a
  // transformation.
  const Case cases[] = {{"no client", {0, 0, 0, 0}, 0}, {"margins eat the client", {0, 0, 100, 100}, 60}};
  for (const Case& c : cases) {
    CNvxZoomState state;
    state.SetClientRectDP(c.client);
    ASSERT_TRUE(state.SetTotalExt({0, 0, 100, 100}));
    state.SetClientFrameDP(c.frame, c.frame, c.frame, c.frame);
    EXPECT_FALSE(state.IsTrf2DAvail()) << c.name;
    EXPECT_FALSE(state.DoZoomInLP(CNvxPointD{50, 50}, 0.1)) << c.name;
  }
  CNvxZoomState state;
  EXPECT_FALSE(state.SetClientFrameDP(-1, 0, 0, 0));
  EXPECT_FALSE(state.SetTotalExt({0, 0, 0, 10}));
}

TEST(NvxZoomStateTest, ZoomFactorsAndTheFiveTimesLimit) {
  CNvxZoomState state;
  state.SetClientRectDP({0, 0, 100, 100});
  ASSERT_TRUE(state.SetTotalExt({0, 0, 100, 100}));
  EXPECT_FALSE(state.DoZoomInLP(CNvxPointD{50, 50}, 1.0));
  EXPECT_FALSE(state.DoZoomInLP(CNvxPointD{50, 50}, -1.0));
  ASSERT_TRUE(state.DoZoomInLP(CNvxPointD{50, 50}, 0.1));
  // The factor is the share of the extent taken away: 100 * (1 - 0.1) = 90, centred on 50.
  expectRect({5, 5, 95, 95}, state.GetZoomExt());
  ASSERT_TRUE(state.DoZoomOutLP(CNvxPointD{50, 50}, 0.5));
  // Zooming out adds the share to the current extent, not to the total: 90 * 1.5 = 135, which is
  // 67.5 to either side of 50.
  expectRect({-17.5, -17.5, 117.5, 117.5}, state.GetZoomExt());
  // The cap of 100 only keeps a missing limit from looping forever. From 135 the width grows by
  // half a step to about 1025 after five steps, reaching from -462.6 to 562.6, and the sixth is
  // refused.
  int steps = 0;
  while (state.DoZoomOutLP(CNvxPointD{50, 50}, 0.5) && steps < 100) ++steps;
  EXPECT_LT(steps, 100);
  // Stopped inside the limit (-500 .. 600), the next step would have left it.
  EXPECT_GE(state.GetZoomExt().left, -500);
  EXPECT_LE(state.GetZoomExt().right, 600);
  // A further step would add a quarter of the width on the left, which shows that the loop ended
  // at the limit and not too early.
  EXPECT_LT(state.GetZoomExt().left - 0.25 * state.GetZoomExt().Width(), -500);
}

// DoZoomPrev swaps the current and the previous extent, so calling it twice returns to the start.
// It reports false while the two are equal, as they are right after SetTotalExt.
TEST(NvxZoomStateTest, PreviousExtentToggles) {
  CNvxZoomState state;
  state.SetClientRectDP({0, 0, 100, 100});
  ASSERT_TRUE(state.SetTotalExt({0, 0, 100, 100}));
  EXPECT_FALSE(state.DoZoomPrev());  // the previous extent is the zoom extent
  ASSERT_TRUE(state.DoZoomInLP(CNvxRectD{10, 10, 30, 30}));
  ASSERT_TRUE(state.DoZoomPrev());
  expectRect({0, 0, 100, 100}, state.GetZoomExt());
  ASSERT_TRUE(state.DoZoomPrev());
  expectRect({10, 10, 30, 30}, state.GetZoomExt());
  EXPECT_FALSE(state.IsZoomFull());
  ASSERT_TRUE(state.DoZoomFull());
  EXPECT_TRUE(state.IsZoomFull());
}

// The held extent keeps its relative place in the drawing. 30..50 of 0..100 is 30 % to 50 %, so in
// a total of 100..300 it becomes 160..200. The hold is used up by the next SetTotalExt, and the
// previous extent then is the new total, not the old one.
TEST(NvxZoomStateTest, AHeldExtentIsCarriedIntoANewTotalExtent) {
  struct Case {
    const char* name;
    CNvxRectD newTotal, expectedZoom;
  };
  const Case cases[] = {
      {"doubled about the same centre", {-50, 150, 150, -50}, {10, 90, 50, 50}},
      {"moved and stretched", {100, 100, 300, 0}, {160, 70, 200, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNvxZoomState state;
    state.SetClientRectDP({0, 0, 100, 100});
    ASSERT_TRUE(state.SetTotalExt({0, 100, 100, 0}));
    ASSERT_TRUE(state.DoZoomInLP(CNvxRectD{30, 70, 50, 50}));
    state.HoldZoom();
    ASSERT_TRUE(state.SetTotalExt(c.newTotal));
    expectRect(c.expectedZoom, state.GetZoomExt());
    EXPECT_TRUE(state.GetHeldZoomExt().IsEmpty());
    ASSERT_TRUE(state.DoZoomPrev());  // back to the whole new total extent
    expectRect(c.newTotal, state.GetZoomExt());
  }
}

TEST(NvxZoomStateTest, ScaleLimits) {
  CNvxZoomState state;
  for (double refused : {0.0, -1.0, 0.9}) {
    EXPECT_FALSE(state.SetScalePage(refused)) << refused;
    EXPECT_FALSE(state.SetScaleLine(refused)) << refused;
  }
  // The refused values have left the default in place.
  EXPECT_EQ(0.8, state.GetScalePage());
  EXPECT_TRUE(state.SetScalePage(0.5));
  EXPECT_EQ(0.5, state.GetScalePage());
}

TEST(NvxZoomStateTest, TheBandRule) {
  struct Case {
    CRect band;
    bool rectangle;
  };
  // One side of 16 pixels is enough, and the sides count without their sign, so a band dragged up
  // or to the left passes too.
  const Case cases[] = {{CRect(10, 10, 25, 25), false},
                        {CRect(10, 10, 26, 13), true},
                        {CRect(26, 13, 10, 10), true},  // tracked backwards
                        {CRect(0, 0, 3, 16), true},
                        {CRect(0, 0, 0, 0), false}};
  for (const Case& c : cases) EXPECT_EQ(c.rectangle, NvxZoomBandIsRectangle(c.band)) << c.band.Width();
}

TEST(NvxZoomStateTest, ScrollBarsFollowTheZoomInBothAxisDirections) {
  struct Case {
    const char* name;
    CNvxRectD total, zoom;
  };
  const Case cases[] = {{"downward", {0, 0, 100, 100}, {25, 25, 75, 75}},
                        {"upward", {0, 100, 100, 0}, {25, 75, 75, 25}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNvxZoomState state = middleHalf(c.total, c.zoom);
    // The scroll range runs 24.5 units past both ends of the drawing, a length of 149 mapped to
    // 0..65535. On the upward drawing the vertical position is measured from the top, which is why
    // both axes give the same numbers.
    for (const NVX_ZOOM_SCROLLBAR& bar : {state.HorizontalBar(), state.VerticalBar()}) {
      EXPECT_TRUE(bar.visible);
      EXPECT_EQ(21772, bar.pos);   // 49.5 * 65535 / 149
      EXPECT_EQ(21992, bar.page);  // 50 * 65535 / 149
    }
    ASSERT_TRUE(state.DoZoomFull());
    EXPECT_FALSE(state.HorizontalBar().visible);
    EXPECT_FALSE(state.VerticalBar().visible);
  }
}

TEST(NvxZoomStateTest, ScrollingMovesTheCentreWithinTheRange) {
  struct Case {
    const char* name;
    NvxScrollCode code;
    int pos, track;
    double centre;
  };
  // Zoom 25..75 of 0..100; S = -24.5..124.5; page 21992; a line is 50 * 0.025, a page 50 * 0.8.
  const Case cases[] = {
      {"line forward", NvxScrollCode::LineForward, 0, 0, 51.25},
      {"line back", NvxScrollCode::LineBack, 0, 0, 48.75},
      {"page forward", NvxScrollCode::PageForward, 0, 0, 90},
      {"page back", NvxScrollCode::PageBack, 0, 0, 10},
      {"thumb at 0", NvxScrollCode::ThumbPosition, 0, 0, 0.5004425116350042},
      {"track beyond the end", NvxScrollCode::ThumbTrack, 0, 60000, 99.499557488365},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNvxZoomState state = middleHalf({0, 0, 100, 100}, {25, 25, 75, 75});
    CNvxPointD centre;
    // The thumb position is the leading edge of the page, so the centre lies half a page, 10996
    // steps, further on: -24.5 + 10996 * 149 / 65535 = 0.50044. A track position of 60000 would
    // pass the end and is held at 65535 - 10996, giving 99.49956.
    ASSERT_TRUE(state.ScrollCentre(true, c.code, c.pos, c.track, 21992, 65535, centre));
    EXPECT_NEAR(c.centre, centre.x, 1e-9);
    EXPECT_NEAR(50, centre.y, kTolerance);
  }
  CNvxZoomState state = middleHalf({0, 0, 100, 100}, {25, 25, 75, 75});
  CNvxPointD centre;
  EXPECT_FALSE(state.ScrollCentre(true, NvxScrollCode::Other, 0, 0, 21992, 65535, centre));
  ASSERT_TRUE(state.Scroll(true, NvxScrollCode::PageForward, 0, 0, 21992, 65535));
  // The first page moves the centre from 50 to 90, and the second would reach 130 and is held at
  // the highest centre.
  ASSERT_TRUE(state.Scroll(true, NvxScrollCode::PageForward, 0, 0, 21992, 65535));
  EXPECT_NEAR(99.499557488365, state.GetZoomExt().Center().x, 1e-6);  // the highest centre
}

TEST(NvxZoomStateTest, AnUpwardAxisLimitsTheOtherWay) {
  CNvxZoomState state = middleHalf({0, 100, 100, 0}, {25, 75, 75, 25});
  CNvxPointD centre;
  // Forward on the vertical bar runs down the page, so towards smaller y.
  ASSERT_TRUE(state.ScrollCentre(false, NvxScrollCode::PageForward, 0, 0, 21992, 65535, centre));
  EXPECT_NEAR(10, centre.y, kTolerance);
  ASSERT_TRUE(state.Scroll(false, NvxScrollCode::PageForward, 0, 0, 21992, 65535));
  ASSERT_TRUE(state.ScrollCentre(false, NvxScrollCode::PageForward, 0, 0, 21992, 65535, centre));
  // From 10 another page would lead to -30, so here forward runs into the lowest centre instead of
  // the highest.
  EXPECT_NEAR(0.5004425116350042, centre.y, 1e-9);
}

}  // namespace
