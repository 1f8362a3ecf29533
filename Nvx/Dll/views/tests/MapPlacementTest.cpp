// Placing the map bitmap in world coordinates. The turned size and corners of a 200 x 100
// image turned by 30 degrees are closed forms: 200 cos 30 + 100 sin 30 wide, 200 sin 30 +
// 100 cos 30 high, the corners where the turned rectangle touches its bounding box.
#include "Nvx/Dll/views/NvxMapPlacement.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Reports a failed Create through EXPECT, because an ASSERT cannot be used in a function that
// returns a value; the test then goes on with the bitmap it got. The tests that call this check
// sizes, extents and transforms, so the fill colour plays no part in their results.
CNvxDib image(int width, int height) {
  CNvxDib dib;
  EXPECT_TRUE(dib.Create(width, height));
  dib.Fill(RGB(10, 120, 30));
  return dib;
}

// The corners of the rectangle (0, 0)-(200, 100) (y upwards) turned by angle about the origin,
// in the order top-left, top-right, bottom-left, bottom-right of the image.
void turnedWorldCorners(double angle, CNvxPointD corners[4]) {
  // World y grows upwards, so the image's top edge lies at y = 100. Turned by 30 degrees, the
  // top-left corner (0, 100) goes to (-50, 86.6), which is where the negative left edge of the
  // placed extent comes from.
  const CNvxPointD plain[4] = {{0, 100}, {200, 100}, {0, 0}, {200, 0}};
  for (int i = 0; i < 4; ++i) {
    corners[i] = {plain[i].x * std::cos(angle) - plain[i].y * std::sin(angle),
                  plain[i].x * std::sin(angle) + plain[i].y * std::cos(angle)};
  }
}

TEST(NvxMapPlacementTest, AxisParallelCornersTurnNothing) {
  const CNvxDib loaded = image(200, 100);
  const CNvxPointD corners[4] = {{0, 100}, {200, 100}, {0, 0}, {200, 0}};
  NVX_MAP_PLACEMENT placement;
  ASSERT_TRUE(NvxPlaceMapByCorners(loaded, corners, TRUE, RGB(255, 255, 255), placement));
  // The extent is given as left, top, right, bottom with the top above the bottom, while the
  // bitmap rectangle below counts its rows downwards from 0.
  EXPECT_TRUE(placement.mapExt.IsEqual({0, 100, 200, 0}));
  // Compared exactly: axis-parallel corners must give a rotation of zero, not a tiny angle left
  // over from rounding.
  EXPECT_EQ(0.0f, placement.rotation);
  EXPECT_FALSE(placement.trfImgAvail);
  EXPECT_TRUE(placement.dibRect.IsEqual({0, 0, 200, 100}));
}

TEST(NvxMapPlacementTest, ThirtyDegreeCornersGiveTheTurnedSizeAndCornerOrder) {
  const double angle = kPi / 6;
  const CNvxDib loaded = image(200, 100);
  CNvxPointD corners[4];
  turnedWorldCorners(angle, corners);
  NVX_MAP_PLACEMENT placement;
  ASSERT_TRUE(NvxPlaceMapByCorners(loaded, corners, TRUE, RGB(255, 255, 255), placement));
  const double c = std::cos(angle), s = std::sin(angle);
  // 173.2 + 50 = 223.2 rounds to 223 columns, and 100 + 86.6 = 186.6 rounds to 187 rows.
  EXPECT_EQ(std::lround(200 * c + 100 * s), placement.dib.GetWidth());   // 223
  EXPECT_EQ(std::lround(200 * s + 100 * c), placement.dib.GetHeight());  // 187
  // The corners were turned counter-clockwise with y upwards; the placement reports that turn with
  // the opposite sign, about -0.5236.
  EXPECT_NEAR(-angle, placement.rotation, 1e-6);
  ASSERT_TRUE(placement.trfImgAvail);
  // Image corners IP -> MP: top-left on the left edge, top-right on the top edge, bottom-left
  // on the bottom edge, bottom-right on the right edge.
  const struct {
    // Both points count y downwards. Example: the top-left corner lies at world (-50, 86.6) and
    // the bounding box starts at left -50, top 186.6, so it lands at column 0, row 186.6 - 86.6 =
    // 100, which is 200 sin 30.
    CNvxPointD ip, mp;
  } expected[] = {{{0, 0}, {0, 200 * s}},
                  {{200, 0}, {200 * c, 0}},
                  {{0, 100}, {100 * s, 200 * s + 100 * c}},
                  {{200, 100}, {200 * c + 100 * s, 100 * c}}};
  for (const auto& e : expected) {
    // Forward overwrites the point it is given, so it works on a copy and the failure message can
    // still name the image corner.
    CNvxPointD p = e.ip;
    ASSERT_TRUE(placement.trfImg.Forward(p));
    // The turned bitmap has whole columns and rows (223 for 223.2), so a corner may miss its
    // closed form by up to about half a pixel.
    EXPECT_NEAR(e.mp.x, p.x, 0.6) << e.ip.x << "," << e.ip.y;
    EXPECT_NEAR(e.mp.y, p.y, 0.6) << e.ip.x << "," << e.ip.y;
  }
  // The extent is the world bounding box of the turned image, top above bottom.
  EXPECT_NEAR(-100 * s, placement.mapExt.left, 0.6);
  EXPECT_NEAR(200 * s + 100 * c, placement.mapExt.top, 0.6);
  EXPECT_NEAR(200 * c, placement.mapExt.right, 0.6);
  EXPECT_NEAR(0, placement.mapExt.bottom, 0.6);
}

TEST(NvxMapPlacementTest, PlacingTwiceEqualsPlacingOnce) {
  const CNvxDib loaded = image(200, 100);
  CNvxPointD corners[4];
  turnedWorldCorners(kPi / 6, corners);
  NVX_MAP_PLACEMENT once, twice;
  ASSERT_TRUE(NvxPlaceMapByCorners(loaded, corners, TRUE, RGB(255, 255, 255), once));
  // The same placement is filled twice from the untouched source image. If the second call started
  // from the turned bitmap instead, its bounding box would grow and the sizes below would differ
  // from the single placement.
  ASSERT_TRUE(NvxPlaceMapByCorners(loaded, corners, TRUE, RGB(255, 255, 255), twice));
  ASSERT_TRUE(NvxPlaceMapByCorners(loaded, corners, TRUE, RGB(255, 255, 255), twice));
  EXPECT_EQ(once.dib.GetWidth(), twice.dib.GetWidth());
  EXPECT_EQ(once.dib.GetHeight(), twice.dib.GetHeight());
  EXPECT_TRUE(once.mapExt.IsEqual(twice.mapExt));
}

TEST(NvxMapPlacementTest, AFailedPlacementKeepsThePreviousOne) {
  const CNvxDib loaded = image(200, 100);
  const CNvxPointD corners[4] = {{0, 100}, {200, 100}, {0, 0}, {200, 0}};
  NVX_MAP_PLACEMENT placement;
  ASSERT_TRUE(NvxPlaceMapByCorners(loaded, corners, TRUE, RGB(255, 255, 255), placement));
  const double nan = std::nan("");
  // NaN makes every ordered comparison false, so a range check written as "reject when too large"
  // would let these corners through. Two corners are damaged and two are finite.
  const CNvxPointD damaged[4] = {{nan, 0}, {10, nan}, {0, 10}, {10, 10}};
  EXPECT_FALSE(NvxPlaceMapByCorners(loaded, damaged, TRUE, RGB(255, 255, 255), placement));
  // The corners are good here, so the refusal can come only from the empty bitmap.
  EXPECT_FALSE(NvxPlaceMapByCorners(CNvxDib(), corners, TRUE, RGB(255, 255, 255), placement));
  EXPECT_TRUE(placement.mapExt.IsEqual({0, 100, 200, 0}));
}

TEST(NvxMapPlacementTest, TheMapFillsTheMapRectangleAndAZoomDrawsOnlyItsPart) {
  NVXTRF2D trfMap;
  // The bitmap's rows count downwards and the world's y upwards, so the transform between these
  // equally large rectangles keeps the scale and flips y: world y 75 is row 25.
  const CNvxRectD dibRect(0, 0, 200, 100), mapExt(0, 100, 200, 0);
  ASSERT_TRUE(NvxDetermineTrfMap(dibRect, mapExt, trfMap));
  CNvxZoomState zoom;
  // The client area has the same 2:1 shape as the extent, so the whole map fills it at two pixels
  // per unit with no margin.
  zoom.SetClientRectDP({0, 0, 400, 200});
  ASSERT_TRUE(zoom.SetTotalExt(mapExt));
  struct Case {
    const char* name;
    CNvxRectD zoomExt;
    CRect source, destination;
  };
  // Traced: "middle" shows x 50 to 150 and y 75 to 25, thus rows 25 to 75, over the full client
  // area. "Beyond the left edge" shows x -100 to 100 at two pixels per unit, so the map begins at
  // pixel 200 and only its left 100 columns are drawn.
  const Case cases[] = {
      {"whole", {0, 100, 200, 0}, CRect(0, 0, 200, 100), CRect(0, 0, 400, 200)},
      {"middle", {50, 75, 150, 25}, CRect(50, 25, 150, 75), CRect(0, 0, 400, 200)},
      {"beyond the left edge", {-100, 100, 100, 0}, CRect(0, 0, 100, 100), CRect(200, 0, 400, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one zoom state and run in order. The first equals the extent already shown,
    // so no zoom is asked for.
    if (!c.zoomExt.IsEqual(zoom.GetZoomExt())) {
      ASSERT_TRUE(zoom.DoZoomInLP(c.zoomExt));
    }
    CRect source, destination;
    ASSERT_TRUE(NvxMapDrawRects(zoom, trfMap, dibRect, zoom.GetClientRectDP(), source, destination));
    EXPECT_EQ(c.source, source);
    EXPECT_EQ(c.destination, destination);
  }
}

TEST(NvxMapPlacementTest, BlendOutsideZeroToOneIsIgnored) {
  struct Case {
    double blend;
    bool accepted;
    BYTE alpha;
  };
  // The alpha is the blend times the maximum of 240: 0.5 gives 120. Both ends of the range, 0.0
  // and 1.0, are accepted.
  const Case cases[] = {{1.5, false, 0}, {-0.1, false, 0}, {1.0, true, 240}, {0.5, true, 120}, {0.0, true, 0}};
  for (const Case& c : cases) {
    BYTE alpha = 0;
    EXPECT_EQ(c.accepted, NvxMapBlendAlpha(c.blend, 240, alpha) != FALSE) << c.blend;
    // For a refused blend only the return value is checked, not what became of alpha.
    if (c.accepted) {
      EXPECT_EQ(c.alpha, alpha) << c.blend;
    }
  }
}

}  // namespace

namespace {

// The turned picture and the reported corners agree, however the image stores its rows.
TEST(NvxMapPlacementTest, TheTurnedPictureLiesWhereItsCornersSay) {
  for (const bool topDown : {true, false}) {
    SCOPED_TRACE(topDown ? "top line first" : "bottom line first");
    CNvxDib loaded;
    // A negative height asks for the top line first in memory. The patch loop below follows this:
    // picture row y is memory row y in one case and 99 - y in the other.
    ASSERT_TRUE(loaded.Create(200, topDown ? -100 : 100));
    loaded.Fill(RGB(255, 255, 255));
    // A red 10 x 10 patch in the picture's top-left corner.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) loaded.GetCrBits()[(topDown ? y : 99 - y) * 200 + x] = CNvxDib::ToPixel(RGB(255, 0, 0));
    CNvxPointD corners[4];
    const double a = kPi / 6;
    const CNvxPointD plain[4] = {{0, 100}, {200, 100}, {0, 0}, {200, 0}};
    for (int i = 0; i < 4; ++i)
      corners[i] = {plain[i].x * std::cos(a) - plain[i].y * std::sin(a), plain[i].x * std::sin(a) + plain[i].y * std::cos(a)};
    NVX_MAP_PLACEMENT placement;
    // Blue fills the parts the turned image leaves uncovered, so the red patch, the white image
    // and the background can be told apart.
    ASSERT_TRUE(NvxPlaceMapByCorners(loaded, corners, TRUE, RGB(0, 0, 255), placement));
    const QImage picture = placement.dib.picture();
    // Sums of the red pixels' coordinates; divided by their count they give the patch's centre of
    // gravity.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if ((picture.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u) sx += x, sy += y, ++n;
    // The patch has 100 pixels and turning keeps its area, so more than half must still be pure
    // red. The check also keeps the divisions below from dividing by zero.
    ASSERT_GT(n, 50);
    // The patch's centre (5, 5) goes to about (6.8, 101.8) at 30 degrees. A picture turned the
    // wrong way, or read upside down, would have its red pixels far from there.
    CNvxPointD patch{5, 5};
    ASSERT_TRUE(placement.trfImg.Forward(patch));
    EXPECT_NEAR(patch.x, sx / n, 1.5);
    EXPECT_NEAR(patch.y, sy / n, 1.5);
  }
}

}  // namespace
