// Plane similarity, aspect fit and the value types. The least-squares values come from
// similarity_fixtures.py beside this file (an exact solution of the lstsq problem).
#include "Nvx/Dll/NvxTrf2D.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kTolerance = 1e-9;

// A pair is checked in both directions: Forward must take source to target, and Inverse must bring
// target back to source.
struct Probe {
  CNvxPointD source;
  CNvxPointD target;
};

// flipSourceY marks source points whose y axis runs opposite to that of the target. Rows with
// succeeds false leave the loop before scale, rotation and probes are read, so those fields only
// hold fillers there.
struct DetermineCase {
  std::string name;
  std::vector<CNvxPointD> source;
  std::vector<CNvxPointD> target;
  int centroidReduction;
  bool flipSourceY;
  bool succeeds;
  double scale;
  double rotation;
  std::vector<Probe> probes;
};

// The targets are close to a scale of 2.5, a turn of 30 degrees and a shift to (1000, 2000), with
// small disturbances. For example, (100, 0) would land at about (1216.506, 2125) undisturbed, and
// the table has (1216.476, 2125.02).
const std::vector<CNvxPointD> kNoisySource = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {40, 20}};
const std::vector<CNvxPointD> kNoisyTarget = {{1000.02, 1999.99},
                                              {1216.4763509461097, 2125.02},
                                              {1154.0163509461097, 2233.2681754730547},
                                              {937.5, 2108.2281754730548},
                                              {1061.6125403784438, 2093.3012701892221}};
// These targets lie on the fitted transform, not on the disturbed points: the fit sends (0, 0) to
// x = 1000.0176, while the input pair says 1000.02. The probe (-20, 300) lies outside the source
// points, where an error in angle or scale shows up enlarged.
const std::vector<Probe> kNoisyProbes = {{{0, 0}, {1000.01761904762, 1999.99333333333}},
                                         {{100, 50}, {1153.99143031119, 2233.26039769528}},
                                         {{-20, 300}, {581.648063144111, 2624.44613220341}}};

// One pair fixes only a shift, so scale stays 1 and rotation 0: (10, 20) to (15, 18) is +5, -2
// everywhere. Four equal source points have no spread to derive a scale or angle from, so the fit
// must fail. A turn from +x towards +y is reported as a negative rotation, hence -0.5237 for about
// 30 degrees. In the flipped row x becomes 2x and y becomes 200 - 2y.
TEST(NvxTrf2DTest, DetermineFromPointPairsMatchesTheLeastSquaresFit) {
  const std::vector<DetermineCase> cases = {
      {"one pair is a pure shift", {{10, 20}}, {{15, 18}}, 1, false, true, 1.0, 0.0,
       {{{10, 20}, {15, 18}}, {{0, 0}, {5, -2}}}},
      {"one pair without reduction", {{10, 20}}, {{15, 18}}, 0, false, true, 1.0, 0.0,
       {{{-3, 7}, {2, 5}}}},
      {"empty lists", {}, {}, 1, false, false, 0, 0, {}},
      {"unequal lists", {{0, 0}, {1, 1}}, {{0, 0}}, 1, false, false, 0, 0, {}},
      {"four equal points", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 1, false,
       false, 0, 0, {}},
      {"noisy 30 degrees", kNoisySource, kNoisyTarget, 1, false, true, 2.49994332529469,
       -0.523723309127416, kNoisyProbes},
      {"noisy 30 degrees without reduction", kNoisySource, kNoisyTarget, 0, false, true, 2.49994332529469,
       -0.523723309127416, kNoisyProbes},
      {"upward source y", {{0, 100}, {100, 100}, {0, 0}, {100, 0}}, {{0, 0}, {200, 0}, {0, 200}, {200, 200}}, 1,
       true, true, 2.0, 0.0, {{{0, 100}, {0, 0}}, {{100, 0}, {200, 200}}, {{50, 50}, {100, 100}}}},
  };
  for (const DetermineCase& c : cases) {
    SCOPED_TRACE(c.name);
    NVXTRF2D trf;
    // Set before Determine runs. The noisy data is fitted with 1 and with 0 against identical
    // expected numbers, so this setting must not change the result beyond the tolerance.
    trf.centroidReduction = c.centroidReduction;
    ASSERT_EQ(c.succeeds, trf.Determine(c.source, c.target, FALSE, c.flipSourceY, FALSE, FALSE) != FALSE);
    if (!c.succeeds) continue;
    EXPECT_NEAR(c.scale, trf.scale, kTolerance);
    EXPECT_NEAR(c.rotation, trf.rotation, kTolerance);
    for (const Probe& p : c.probes) {
      double x = 0, y = 0;
      ASSERT_TRUE(trf.Forward(p.source.x, p.source.y, x, y));
      EXPECT_NEAR(p.target.x, x, kTolerance);
      EXPECT_NEAR(p.target.y, y, kTolerance);
      // Inverse starts from the tabulated target instead of Forward's output, so equal errors in
      // the two directions cannot cancel out.
      ASSERT_TRUE(trf.Inverse(p.target.x, p.target.y, x, y));
      EXPECT_NEAR(p.source.x, x, kTolerance);
      EXPECT_NEAR(p.source.y, y, kTolerance);
    }
  }
}

// Without a successful Determine there is no mapping, and callers must learn this from the return
// value, in the coordinate form as well as in the in-place point form.
TEST(NvxTrf2DTest, ADefaultRecordFailsBothMappings) {
  const NVXTRF2D trf;
  double x = 7, y = 8;
  EXPECT_FALSE(trf.Forward(1, 2, x, y));
  EXPECT_FALSE(trf.Inverse(1, 2, x, y));
  CNvxPointD point{1, 2};
  EXPECT_FALSE(trf.Forward(point));
}

// Rectangles are given as left, top, right, bottom, and a reversed edge pair stands for a reversed
// axis. With source top 100 and bottom 0 on target 0 to 200, y maps to 2 * (100 - y), so (25, 75)
// gives (50, 50). With target left 400 and right 0, x maps to 400 - 2x, so 200 gives 0.
TEST(NvxTrf2DTest, RectanglesMapCornerOntoCornerKeepingEachAxisDirection) {
  struct Case {
    CNvxRectD source, target;
    CNvxPointD from, to;
  };
  const Case cases[] = {
      {{0, 100, 100, 0}, {0, 0, 200, 200}, {0, 100}, {0, 0}},
      {{0, 100, 100, 0}, {0, 0, 200, 200}, {100, 0}, {200, 200}},
      {{0, 100, 100, 0}, {0, 0, 200, 200}, {25, 75}, {50, 50}},
      {{0, 0, 200, 100}, {400, 0, 0, 200}, {0, 0}, {400, 0}},  // reversed target x
      {{0, 0, 200, 100}, {400, 0, 0, 200}, {200, 100}, {0, 200}},
  };
  for (const Case& c : cases) {
    NVXTRF2D trf;
    ASSERT_TRUE(trf.DetermineFromRects(c.source, c.target, TRUE));
    double x = 0, y = 0;
    ASSERT_TRUE(trf.Forward(c.from.x, c.from.y, x, y));
    EXPECT_NEAR(c.to.x, x, kTolerance) << c.from.x << "," << c.from.y;
    EXPECT_NEAR(c.to.y, y, kTolerance) << c.from.x << "," << c.from.y;
    ASSERT_TRUE(trf.Inverse(c.to.x, c.to.y, x, y));
    EXPECT_NEAR(c.from.x, x, kTolerance);
    EXPECT_NEAR(c.from.y, y, kTolerance);
  }
}

// The in-place forms overwrite their argument and report success separately.
TEST(NvxTrf2DTest, TheInPlaceFormsMapSegmentsAndRectangleCorners) {
  NVXTRF2D trf;
  ASSERT_TRUE(trf.DetermineFromRects({0, 100, 100, 0}, {0, 0, 200, 200}, TRUE));
  CNvxSegmentD segment{0, 100, 100, 0};
  ASSERT_TRUE(trf.Forward(segment));
  EXPECT_NEAR(0, segment.x1, kTolerance);
  EXPECT_NEAR(0, segment.y1, kTolerance);
  EXPECT_NEAR(200, segment.x2, kTolerance);
  EXPECT_NEAR(200, segment.y2, kTolerance);
  // Mapping the rectangle back gives top 100 above bottom 0: the corners are mapped as they are
  // and not sorted, so the axis direction of the source survives.
  CNvxRectD rect{0, 0, 200, 200};
  ASSERT_TRUE(trf.Inverse(rect));
  EXPECT_NEAR(100, rect.top, kTolerance);
  EXPECT_NEAR(0, rect.bottom, kTolerance);
}

// The first matrix has a zero in its top left corner, so elimination cannot start without
// exchanging rows. The second mixes entries from 1e6 down to 1e-3. A zero column and two equal
// rows both make a matrix singular, which must be reported as failure.
TEST(NvxTrf2DTest, MatrixInversionPivotsAndUndoesTheExchangesOnColumns) {
  struct Case {
    std::string name;
    double m[4][4];
    bool invertible;
  };
  const Case cases[] = {
      {"needs row exchanges", {{0, 2, 0, 1}, {1, 0, 0, 0}, {0, 0, 3, 0}, {0, 1, 1, 0}}, true},
      {"badly scaled rows", {{1e6, 2e6, 0, 0}, {1, 0, 1, 0}, {0, 3, 0, 1e-3}, {2, 0, 0, 5}}, true},
      {"zero column", {{0, 1, 2, 3}, {0, 4, 5, 6}, {0, 7, 8, 10}, {0, 1, 1, 1}}, false},
      {"two equal rows", {{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 0, 0}, {0, 0, 1, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double inverse[4][4];
    // The inversion works in place, so it gets a copy and c.m stays intact for the product below.
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) inverse[r][k] = c.m[r][k];
    ASSERT_EQ(c.invertible, NvxInvertMatrix4(inverse) != FALSE);
    if (!c.invertible) continue;
    for (int r = 0; r < 4; ++r) {
      for (int k = 0; k < 4; ++k) {
        double product = 0;
        // Original times inverse must be the identity. If the row exchanges were not undone on the
        // columns of the result, the ones would appear in the wrong places.
        for (int j = 0; j < 4; ++j) product += c.m[r][j] * inverse[j][k];
        EXPECT_NEAR(r == k ? 1.0 : 0.0, product, kTolerance) << r << "," << k;
      }
    }
  }
}

// The larger side is cut and the centre stays: 400 x 200 against a square becomes 200 wide around
// x = 200, so 100 to 300. The absolute flag is set where the reference has top above bottom, and
// its height of -100 then counts as 100. A zero width or height in the reference, or a zero width
// in the rectangle, leaves no usable ratio and fails.
TEST(NvxTrf2DTest, FitRectToAspectShrinksAboutTheCentre) {
  struct Case {
    CNvxRectD rect, reference;
    bool absolute, succeeds;
    CNvxRectD expected;
  };
  const Case cases[] = {
      {{0, 0, 400, 200}, {0, 0, 100, 100}, false, true, {100, 0, 300, 200}},
      {{0, 0, 400, 200}, {0, 100, 100, 0}, true, true, {100, 0, 300, 200}},
      {{0, 0, 200, 400}, {0, 0, 100, 100}, false, true, {0, 100, 200, 300}},
      {{0, 0, 400, 200}, {0, 0, 40, 20}, false, true, {0, 0, 400, 200}},
      {{0, 0, 400, 200}, {0, 0, 0, 100}, false, false, {}},
      {{0, 0, 400, 200}, {0, 5, 100, 5}, false, false, {}},
      {{0, 0, 0, 200}, {0, 0, 100, 100}, false, false, {}},
  };
  for (const Case& c : cases) {
    CNvxRectD rect = c.rect;
    ASSERT_EQ(c.succeeds, NvxFitRectToAspect(rect, c.reference, c.absolute) != FALSE);
    if (c.succeeds) {
      EXPECT_TRUE(rect.IsEqual(c.expected))
          << rect.left << " " << rect.top << " " << rect.right << " " << rect.bottom;
    }
  }
}

// Empty here means zero width or zero height, so reversed edges are not empty, only not
// normalized. Equal edges are not normalized either.
TEST(NvxRectTest, EmptinessAndOrientation) {
  struct Case {
    CNvxRectD rect;
    bool empty, normalized;
  };
  const Case cases[] = {
      {{10, 0, 0, 10}, false, false},  // left > right is not empty
      {{5, 0, 5, 10}, true, false},
      {{0, 3, 10, 3}, true, false},
      {{0, 0, 10, 10}, false, true},
      {{0, 10, 10, 0}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.empty, c.rect.IsEmpty() != FALSE) << c.rect.left << " " << c.rect.right;
    EXPECT_EQ(c.normalized, c.rect.IsNormalized() != FALSE) << c.rect.left << " " << c.rect.right;
  }
  CNvxRectD turned{10, 0, 0, 10};
  // OrientLike swaps edges until both axes run as in the argument: here left and right trade
  // places, and so do top and bottom.
  turned.OrientLike({0, 10, 10, 0});
  EXPECT_TRUE(turned.IsEqual({0, 10, 10, 0}));
  // The point test includes the edges and works on a rectangle with top above bottom.
  EXPECT_TRUE(turned.PtInRect(10, 10));
  EXPECT_FALSE(turned.PtInRect(10.5, 10));
  CNvxRectD a{0, 0, 10, 10};
  EXPECT_TRUE(a.IntersectWith({5, 5, 20, 20}));
  EXPECT_TRUE(a.IsEqual({5, 5, 10, 10}));
  // The two rectangles share only the edge x = 10, which does not count as an overlap. The failed
  // call also sets the rectangle to zeros, so the old value is lost.
  EXPECT_FALSE(a.IntersectWith({10, 0, 20, 20}));
  EXPECT_TRUE(a.IsEqual({0, 0, 0, 0}));
  EXPECT_TRUE(CNvxRectD(0, 0, 10, 10).Contains({0, 0, 10, 10}));
  EXPECT_FALSE(CNvxRectD(0, 0, 10, 10).Contains({0, 0, 10.5, 10}));
  // Halves are rounded away from zero: 0.5 gives 1, -1.5 gives -2 and 99999.5 gives 100000, while
  // 2.49 goes down to 2.
  EXPECT_EQ(CRect(1, -2, 2, 100000), CNvxRectD(0.5, -1.5, 2.49, 99999.5).ToCRect());
}

// A vertical segment has no finite slope, so DBL_MAX with the sign of its y direction stands in
// for it. A segment of zero length yields -DBL_MAX as its intercept.
TEST(NvxSegmentTest, SlopeAndInterceptOfVerticalSegments) {
  EXPECT_EQ(DBL_MAX, CNvxSegmentD(1, 0, 1, 5).Slope());
  EXPECT_EQ(-DBL_MAX, CNvxSegmentD(1, 5, 1, 0).Slope());
  EXPECT_EQ(-DBL_MAX, CNvxSegmentD(1, 5, 1, 5).Intercept());
  EXPECT_DOUBLE_EQ(2.0, CNvxSegmentD(0, 1, 1, 3).Slope());
  EXPECT_DOUBLE_EQ(1.0, CNvxSegmentD(0, 1, 1, 3).Intercept());
  CNvxPointD crossing;
  ASSERT_TRUE(CNvxSegmentD(0, 0, 10, 10).Intersect({0, 10, 10, 0}, crossing));
  EXPECT_DOUBLE_EQ(5.0, crossing.x);
  EXPECT_DOUBLE_EQ(5.0, crossing.y);
  EXPECT_FALSE(CNvxSegmentD(0, 0, 10, 10).Intersect({0, 1, 10, 11}, crossing));  // parallel
  // The carrying lines cross at (5, 5), but the first segment ends at (4, 4), so there is no
  // intersection.
  EXPECT_FALSE(CNvxSegmentD(0, 0, 4, 4).Intersect({0, 10, 10, 0}, crossing));    // too short
}

// The result runs the same way as the input, so swapped ends come back swapped. A false return
// means that nothing was clipped, which covers a segment wholly inside as well as one outside or
// merely touching a corner; a caller must tell these apart itself.
TEST(NvxSegmentTest, ClipToRectKeepsTheSegmentsDirection) {
  struct Case {
    std::string name;
    CNvxSegmentD segment;
    bool succeeds;
    CNvxSegmentD expected;
  };
  const CNvxRectD rect{0, 0, 100, 100};
  const Case cases[] = {
      {"through two opposite corners", {-50, -50, 150, 150}, true, {0, 0, 100, 100}},
      {"the same, reversed", {150, 150, -50, -50}, true, {100, 100, 0, 0}},
      {"the other diagonal", {-50, 150, 150, -50}, true, {0, 100, 100, 0}},
      {"horizontal, leftwards", {150, 30, -50, 30}, true, {100, 30, 0, 30}},
      {"horizontal, rightwards", {-50, 30, 150, 30}, true, {0, 30, 100, 30}},
      {"vertical, downwards", {40, -10, 40, 110}, true, {40, 0, 40, 100}},
      {"one end inside", {50, 50, 50, 150}, true, {50, 50, 50, 100}},
      {"one end inside, leaving left", {50, 50, -50, 50}, true, {50, 50, 0, 50}},
      {"wholly inside", {10, 10, 90, 90}, false, {}},
      {"outside", {200, 0, 300, 100}, false, {}},
      {"touching a corner only", {-10, 10, 10, -10}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNvxSegmentD result;
    ASSERT_EQ(c.succeeds, c.segment.ClipToRect(rect, result) != FALSE);
    if (!c.succeeds) continue;
    EXPECT_DOUBLE_EQ(c.expected.x1, result.x1);
    EXPECT_DOUBLE_EQ(c.expected.y1, result.y1);
    EXPECT_DOUBLE_EQ(c.expected.x2, result.x2);
    EXPECT_DOUBLE_EQ(c.expected.y2, result.y2);
  }
}

}  // namespace
