/*
 * Tests the computation of a curve's four main points (TS, SC, CS, ST) from an intersection point,
 * and the run over a whole table of such points. Single curves are compared with values found
 * another way: numerical integration, the tangent formula or a mirrored curve. Table tests pass
 * cells as text to computeAllMainPoints and look at the resulting rows or at the refusal, whose
 * row numbers count from 1, with 0 for none.
 */
#include "road-alignment/engine/HalvoTexts.h"
#include "road-alignment/engine/MainPoints.h"

#include "platform/text/Codepage.h"
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halvo {
namespace {

constexpr double kDegree = kPi / 180.0;

std::string gbk(const char* utf8) { return platform::text::utf8ToGbk(utf8); }
double num(const std::string& text) { return platform::text::crtAtof(text); }

// The clothoid end by numerical integration of its direction, for comparison with the series.
PlanePoint integratedClothoid(double length, double radius) {
  const int steps = 20000;
  const double h = length / steps;
  PlanePoint p;
  for (int i = 0; i < steps; ++i) {
    // Midpoint rule: the direction after length s is s²/(2RL), which grows to L/(2R) at the end,
    // 0.06 rad for length 60 and radius 500.
    const double s = (i + 0.5) * h;
    const double angle = s * s / (2.0 * radius * length);
    p.x += std::cos(angle) * h;
    p.y += std::sin(angle) * h;
  }
  return p;
}

// Two digits after the point are minutes, the next two seconds and further ones decimals of a
// second: "35.3" is 35°30', thus 35.5 degrees, and "12.30155" ends in 15.5 seconds. The sign
// covers the whole angle, even when the degrees are 0.
TEST(MainPoints, DmsAngles) {
  const struct {
    const char* text;
    double degrees;
  } cases[] = {
      {"35.2418", 35 + 24 / 60.0 + 18 / 3600.0}, {"35", 35}, {"35.3", 35.5},
      {"-35.2418", -(35 + 24 / 60.0 + 18 / 3600.0)}, {"-0.3", -0.5}, {"12.30155", 12 + 30 / 60.0 + 15.5 / 3600.0},
      {"", 0}, {"abc", 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(ParseDmsAngle(c.text), c.degrees * kDegree, 1e-12) << c.text;
}

// Angles run from +X towards +Y and lie between 0 and 2π, so a negative dy gives more than π. Two
// equal points give 0 and no error.
TEST(MainPoints, AzimuthQuadrants) {
  const struct {
    double dx, dy, expected;
  } cases[] = {
      {0, 0, 0}, {0, 5, 0.5 * kPi}, {0, -5, 1.5 * kPi}, {1, 1, kPi / 4}, {-1, 1, kPi - kPi / 4},
      {-1, -1, kPi + kPi / 4}, {1, -1, 2 * kPi - kPi / 4}, {3, 0, 0}, {-3, 0, kPi},
  };
  for (const auto& c : cases) EXPECT_NEAR(Azimuth(10, 20, 10 + c.dx, 20 + c.dy), c.expected, 1e-12) << c.dx << "," << c.dy;
}

TEST(MainPoints, ClothoidSeriesAgreesWithItsIntegralAndStopsAtTheTolerance) {
  for (const auto& [length, radius] : {std::pair{60.0, 500.0}, std::pair{120.0, 150.0}, std::pair{40.0, 300.0}}) {
    const PlanePoint series = ClothoidOffsets(length, radius);
    const PlanePoint integral = integratedClothoid(length, radius);
    EXPECT_NEAR(series.x, integral.x, 2e-4) << length << "/" << radius;
    EXPECT_NEAR(series.y, integral.y, 2e-4) << length << "/" << radius;
  }
  const PlanePoint tiny = ClothoidOffsets(0.5, 1000.0);  // L²/(6R) = 4.2e-5
  // Below the tolerance even the first term of y is left out, so both values are exact and can be
  // compared with EXPECT_EQ.
  EXPECT_EQ(tiny.y, 0.0);
  EXPECT_EQ(tiny.x, 0.5);
}

// The default previous point has the same Y as the intersection point, so the incoming tangent
// runs along +X and the offset from it can be read straight from Y. The deflection stays positive;
// the sign of the radius picks the side.
struct Curve {
  double k = 1000, x = 5000, y = 5000;  // the intersection point
  const char* deflection = "35.2418";
  double radius = 500, l1 = 60, l2 = 60;
  std::array<RowCells, 4> compute(double previousX = 4000, double previousY = 5000) const {
    IntersectionPoint p{k, x, y, deflection, radius, l1, l2};
    const auto rows = ComputeMainPoints(p, previousX, previousY);
    EXPECT_TRUE(rows.has_value());
    return rows.value_or(std::array<RowCells, 4>{});
  }
};

TEST(MainPoints, SymmetricCurveHasEqualTangentsOfTheTextbookLength) {
  const Curve c;
  const auto rows = c.compute();
  const double delta = ParseDmsAngle(c.deflection);
  const PlanePoint end = ClothoidOffsets(c.l1, c.radius);
  const double beta = c.l1 / (2 * c.radius);
  // p is how far the circle is shifted inwards to make room for the transition, q how far its foot
  // lies beyond TS. With L = 60 and R = 500 they are about 0.3 and 29.996, so the tangent is 500.3
  // × 0.31919 + 29.996, about 189.69.
  const double p = end.y - c.radius * (1 - std::cos(beta));
  const double q = end.x - c.radius * std::sin(beta);
  const double expected = (c.radius + p) * std::tan(delta / 2) + q;
  const double t1 = c.k - num(rows[0][0]);
  const double t2 = std::hypot(num(rows[3][3]) - c.x, num(rows[3][4]) - c.y);
  EXPECT_NEAR(t1, expected, 0.0006);
  EXPECT_NEAR(t2, expected, 0.0006);
  // Incoming tangent along +X: TS lies on it, behind the intersection point.
  EXPECT_NEAR(num(rows[0][3]), c.x - t1, 0.0006);
  EXPECT_EQ(rows[0][4], "5000.000");
  EXPECT_EQ(rows[0][1], gbk("缓和曲线"));
  EXPECT_EQ(rows[1][1], gbk("圆曲线"));
  EXPECT_EQ(rows[2][1], gbk("缓和曲线"));
  EXPECT_EQ(rows[3][1], gbk("直线"));
  EXPECT_EQ(rows[0][2], "99999999.999");
  EXPECT_EQ(rows[1][2], "500.000");
  EXPECT_EQ(rows[3][2], "99999999.999");
  // Both chainages are rounded to three decimals and may each be off by 0.0005, so their
  // difference needs the wider limit.
  EXPECT_NEAR(num(rows[1][0]) - num(rows[0][0]), c.l1, 0.0011);
  // The arc turns by the deflection less L/(2R) at either end, so its length is ΔR - L; the two
  // transitions bring the total to ΔR + L, here 308.967 + 60.
  EXPECT_NEAR(num(rows[3][0]) - num(rows[0][0]), delta * c.radius + c.l1, 0.0011);
}

TEST(MainPoints, NegativeRadiusMirrorsAboutTheIncomingTangent) {
  Curve right;
  Curve left = right;
  left.radius = -right.radius;
  const auto r = right.compute();
  const auto l = left.compute();
  for (int i = 0; i < 4; ++i) {
    // Chainages and X must match as text; only the distance from the line Y = 5000 changes sign.
    EXPECT_EQ(l[i][0], r[i][0]) << i;
    EXPECT_EQ(l[i][3], r[i][3]) << i;
    EXPECT_NEAR(num(l[i][4]) - 5000, -(num(r[i][4]) - 5000), 0.0011) << i;
  }
  EXPECT_EQ(l[0][2], "-99999999.999");
  EXPECT_EQ(l[1][2], "-500.000");
  EXPECT_EQ(l[2][2], "-500.000");
  EXPECT_EQ(l[3][2], "99999999.999");
}

TEST(MainPoints, ARunReportsEachPointAndStopsWhenAsked) {
  std::vector<RowCells> points;
  for (int i = 0; i < 6; ++i)
    points.push_back({std::to_string(i * 1000), std::to_string(4000 + i * 1000), std::to_string(5000 + (i % 2) * 300),
                      i == 0 || i == 5 ? "0" : "30", i == 0 || i == 5 ? "0" : "400", "0", "0"});
  std::vector<std::size_t> heard;
  MainPointRun whole = computeAllMainPoints(points, [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, 5u);
    heard.push_back(done);
    return true;
  });
  // Six points make five steps, and progress is reported before the first step and after each one,
  // hence six calls.
  EXPECT_EQ(heard, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5})) << "the bar ends full";
  EXPECT_FALSE(whole.stopped);
  EXPECT_EQ(whole.failedRow, 0u);
  EXPECT_FALSE(whole.mainPoints.empty());
  // Returning false at done = 3 ends the run; that is no refusal, so failedRow stays 0.
  const MainPointRun stopped = computeAllMainPoints(points, [](std::size_t done, std::size_t) { return done < 3; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_TRUE(stopped.mainPoints.empty()) << "a stopped run gives no half of the main points";
  EXPECT_EQ(stopped.failedRow, 0u);
}

TEST(MainPoints, CircleWithoutTransitionsKeepsTwoRows) {
  std::vector<RowCells> points = {{"0", "4000", "5000", "0", "0", "0", "0"},
                                  {"1000", "5000", "5000", "30", "400", "0", "0"},
                                  {"2000", "5800", "5600", "0", "0", "0", "0"}};
  const MainPointRun run = computeAllMainPoints(points);
  ASSERT_EQ(run.failedRow, 0u);
  // The first point, two curve rows and the end: with zero-length transitions TS falls on SC and
  // CS on ST. The tangent is 400 × tan 15° = 107.18, so the arc runs from 892.82 to 1102.26.
  ASSERT_EQ(run.mainPoints.size(), 4u);
  const double t = 400 * std::tan(15 * kDegree);
  EXPECT_EQ(run.mainPoints[1][1], gbk("圆曲线"));
  EXPECT_NEAR(num(run.mainPoints[1][0]), 1000 - t, 0.0006);
  EXPECT_EQ(run.mainPoints[2][1], gbk("直线"));
  EXPECT_NEAR(num(run.mainPoints[2][0]), 1000 - t + 400 * 30 * kDegree, 0.0011);
  EXPECT_EQ(run.mainPoints[3][1], gbk("终点"));
}

TEST(MainPoints, TableRunSortsCopiesTheFirstPointAndEndsWithEndPoints) {
  std::vector<RowCells> points = {{"2000", "5800", "5600", "0", "0", "0", "0"},
                                  {"0.0", "4000.1", "5000.25", "0", "0", "0", "0"},
                                  {"1000", "5000", "5000", "0", "0", "0", "0"}};
  const MainPointRun run = computeAllMainPoints(points);
  // The run sorts the caller's own vector by chainage, so points[0] is now the row that was passed
  // second.
  EXPECT_EQ(points[0][0], "0.0");
  EXPECT_EQ(points[2][0], "2000");
  ASSERT_EQ(run.mainPoints.size(), 3u);
  // The first point's cells are taken over as typed, while the next row is written with three
  // decimals. A point without a radius gives one end row, here even the middle one.
  EXPECT_EQ(run.mainPoints[0], (RowCells{"0.0", gbk("直线"), "99999999.999", "4000.1", "5000.25"}));
  EXPECT_EQ(run.mainPoints[1], (RowCells{"1000.000", gbk("终点"), "99999999.999", "5000.000", "5000.000"}));
  EXPECT_EQ(run.mainPoints[2][1], gbk("终点"));
}

TEST(MainPoints, OverlappingCurvesReplaceTheLastRow) {
  std::vector<RowCells> mainPoints = {{"100.000", "a", "", "", ""}};
  // A row whose chainage is not above the last row's takes its place, which keeps chainages
  // ascending: b replaces a, c at 99.000 replaces b, and d at 100.001 lies beyond 99.000 and is
  // added.
  AppendMainPoint(mainPoints, {"100.000", "b", "", "", ""});
  AppendMainPoint(mainPoints, {"99.000", "c", "", "", ""});
  AppendMainPoint(mainPoints, {"100.001", "d", "", "", ""});
  ASSERT_EQ(mainPoints.size(), 2u);
  EXPECT_EQ(mainPoints[0][1], "c");
  EXPECT_EQ(mainPoints[1][1], "d");
}

TEST(MainPoints, RadiusWithoutDeflectionIsRefusedNamingTheRow) {
  std::vector<RowCells> points = {{"0", "4000", "5000", "0", "0", "0", "0"},
                                  {"1000", "5000", "5000", "30", "400", "20", "20"},
                                  {"2000", "5800", "5600", "0.0000", "-300", "20", "20"},
                                  {"3000", "6800", "5600", "0", "0", "0", "0"}};
  const MainPointRun run = computeAllMainPoints(points);
  EXPECT_EQ(run.failedRow, 3u);
  EXPECT_EQ(run.failure, kTextZeroDeflection);
  // The sound curve of row 2 is withheld as well, so the caller gets no partial table.
  EXPECT_TRUE(run.mainPoints.empty());
}

// The main points of two curves with unequal transitions, computed independently by
// asymmetric_curves.py (numerical integration of the alignment's direction); its output is
// asymmetric_curves.txt, from which these values are copied.
TEST(MainPoints, AsymmetricCurvesAgreeWithAnIndependentIntegration) {
  struct Expected {
    double chainage, x, y;
  };
  // Unequal transitions give unequal tangents, about 167.01 before the first intersection point
  // and 148.59 after it, so the symmetric formula cannot serve here. The arc can be checked by
  // hand: 400 × 0.61793 - (80 + 40)/2 = 187.17, which matches 1334.7283 - 1147.5547.
  const struct {
    const char* name;
    IntersectionPoint point;
    double previousX, previousY;
    std::array<Expected, 4> points;  // TS, SC, CS, ST
  } cases[] = {
      {"right",
       {1234.567, 5000.0, 5600.0, "35.2418", 400.0, 80.0, 40.0},
       4100.0,
       5000.0,
       {{{1067.5547, 4861.0374, 5507.3583},
         {1147.5547, 4926.0568, 5553.9071},
         {1334.7283, 5038.1277, 5701.6888},
         {1374.7283, 5053.0195, 5738.8086}}}},
      {"left",
       {2500.0, 7300.0, 6200.0, "52.1030", -400.0, 30.0, 90.0},
       6200.0,
       6900.0,
       {{{2288.1560, 7121.2754, 6313.7339},
         {2318.1560, 7146.3804, 6297.3135},
         {2622.4062, 7310.6767, 6049.9330},
         {2712.4062, 7322.4209, 5960.7536}}}},
  };
  const char* names[] = {"TS", "SC", "CS", "ST"};
  for (const auto& c : cases) {
    const auto rows = ComputeMainPoints(c.point, c.previousX, c.previousY);
    ASSERT_TRUE(rows) << c.name;
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(std::string(c.name) + " " + names[i]);
      // Within a millimetre of the integration, and of the three decimals written.
      EXPECT_NEAR(num((*rows)[i][0]), c.points[i].chainage, 0.001);
      EXPECT_NEAR(num((*rows)[i][3]), c.points[i].x, 0.001);
      EXPECT_NEAR(num((*rows)[i][4]), c.points[i].y, 0.001);
    }
  }
}

TEST(MainPoints, CoincidentNeighboursAreRefusedNamingBothRows) {
  std::vector<RowCells> points = {{"0", "4000", "5000", "0", "0", "0", "0"},
                                  {"1000", "5000", "5000", "30", "400", "20", "20"},
                                  {"1500", "5000.0", "5000", "0", "0", "0", "0"}};
  MainPointRun run = computeAllMainPoints(points);
  // Places are compared by value, so "5000.0" equals "5000"; between equal points the tangent
  // would have no direction.
  EXPECT_EQ(run.failure, kTextDuplicatePoints);
  EXPECT_EQ(run.earlierRow, 2u);
  EXPECT_EQ(run.failedRow, 3u);
  EXPECT_TRUE(run.mainPoints.empty());

  // The same place again later, with a point between, has tangents on both sides.
  points[2] = {"1500", "6000", "6000", "0", "0", "0", "0"};
  points.push_back({"2500", "4000", "5000", "0", "0", "0", "0"});
  run = computeAllMainPoints(points);
  EXPECT_EQ(run.failedRow, 0u);
  // One row for the first point, four for the curve and one for each of the two points after it.
  EXPECT_EQ(run.mainPoints.size(), 7u);
}

// Hostile input is either refused, naming its row and the reason, or gives main points that
// mean something: finite, with chainages that do not run backwards.
TEST(MainPoints, HostileCurvesAreRefusedOrComeOutInOrder) {
  // Transitions fit while (L1 + L2)/(2R) does not exceed the deflection. For 50 + 50 on radius 100
  // that is 0.5 rad or 28.6479°, and 28°38'53" is 28.6481°, just enough; 20 + 20 needs 0.2 rad,
  // more than the 0.1745 of 10°. In the overflow case the tangent of almost 90° times 1e308 leaves
  // the range of a double.
  const struct {
    const char* what;
    RowCells point;
    unsigned refusal;  // 0: computed
  } cases[] = {
      {"transitions a million times the radius", {"1000", "5000", "5000", "30", "0.001", "1e6", "0"}, kTextTransitionsTooLong},
      {"transitions longer than the curve turns", {"1000", "5000", "5000", "10", "100", "20", "20"}, kTextTransitionsTooLong},
      {"transitions filling the whole curve", {"1000", "5000", "5000", "28.3853", "100", "50", "50"}, 0},
      {"a radius whose tangent overflows", {"1000", "5000", "5000", "179.5959", "1e308", "0", "0"}, kTextNotFinite},
      {"a radius without deflection", {"1000", "5000", "5000", "0", "400", "20", "20"}, kTextZeroDeflection},
      {"a negative entry transition", {"1234.567", "5000", "5600", "35.2418", "400", "-80", "40"}, kTextNegativeTransition},
      {"a negative exit transition", {"1234.567", "5000", "5600", "35.2418", "400", "40", "-0.001"}, kTextNegativeTransition},
      {"negative transitions of a left curve", {"1234.567", "5000", "5600", "35.2418", "-400", "-60", "-60"}, kTextNegativeTransition},
      {"a left curve with long unequal transitions", {"1000", "5000", "5000", "90", "-50", "70", "5"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RowCells> points = {{"0", "4000", "5000", "0", "0", "0", "0"}, c.point,
                                    {"3000", "6000", "7000", "0", "0", "0", "0"}};
    const MainPointRun run = computeAllMainPoints(points);
    if (c.refusal != 0) {
      EXPECT_EQ(run.failedRow, 2u);
      EXPECT_EQ(run.failure, c.refusal);
      EXPECT_TRUE(run.mainPoints.empty());
      continue;
    }
    ASSERT_EQ(run.failedRow, 0u) << run.failure;
    // The filled curve has an arc of only about 0.0003, so SC and CS can round to one chainage and
    // share a row, giving five rows instead of six.
    ASSERT_GE(run.mainPoints.size(), 5u);
    double last = -1e300;
    for (const RowCells& row : run.mainPoints) {
      for (std::size_t i : {0u, 3u, 4u}) EXPECT_TRUE(std::isfinite(num(row[i]))) << row[i];
      EXPECT_GE(num(row[0]), last) << row[0];
      last = num(row[0]);
    }
  }
}

}  // namespace
}  // namespace halvo
