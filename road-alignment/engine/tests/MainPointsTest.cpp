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
    const double s = (i + 0.5) * h;
    const double angle = s * s / (2.0 * radius * length);
    p.x += std::cos(angle) * h;
    p.y += std::sin(angle) * h;
  }
  return p;
}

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
  EXPECT_EQ(tiny.y, 0.0);
  EXPECT_EQ(tiny.x, 0.5);
}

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
  EXPECT_NEAR(num(rows[1][0]) - num(rows[0][0]), c.l1, 0.0011);
  EXPECT_NEAR(num(rows[3][0]) - num(rows[0][0]), delta * c.radius + c.l1, 0.0011);
}

TEST(MainPoints, NegativeRadiusMirrorsAboutTheIncomingTangent) {
  Curve right;
  Curve left = right;
  left.radius = -right.radius;
  const auto r = right.compute();
  const auto l = left.compute();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(l[i][0], r[i][0]) << i;
    EXPECT_EQ(l[i][3], r[i][3]) << i;
    EXPECT_NEAR(num(l[i][4]) - 5000, -(num(r[i][4]) - 5000), 0.0011) << i;
  }
  EXPECT_EQ(l[0][2], "-99999999.999");
  EXPECT_EQ(l[1][2], "-500.000");
  EXPECT_EQ(l[2][2], "-500.000");
  EXPECT_EQ(l[3][2], "99999999.999");
}

TEST(MainPoints, CircleWithoutTransitionsKeepsTwoRows) {
  std::vector<RowCells> points = {{"0", "4000", "5000", "0", "0", "0", "0"},
                                  {"1000", "5000", "5000", "30", "400", "0", "0"},
                                  {"2000", "5800", "5600", "0", "0", "0", "0"}};
  const MainPointRun run = computeAllMainPoints(points);
  ASSERT_EQ(run.failedRow, 0u);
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
  EXPECT_EQ(points[0][0], "0.0");
  EXPECT_EQ(points[2][0], "2000");
  ASSERT_EQ(run.mainPoints.size(), 3u);
  EXPECT_EQ(run.mainPoints[0], (RowCells{"0.0", gbk("直线"), "99999999.999", "4000.1", "5000.25"}));
  EXPECT_EQ(run.mainPoints[1], (RowCells{"1000.000", gbk("终点"), "99999999.999", "5000.000", "5000.000"}));
  EXPECT_EQ(run.mainPoints[2][1], gbk("终点"));
}

TEST(MainPoints, OverlappingCurvesReplaceTheLastRow) {
  std::vector<RowCells> mainPoints = {{"100.000", "a", "", "", ""}};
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
  EXPECT_TRUE(run.mainPoints.empty());
}

TEST(MainPoints, EveryWrittenNumberIsFinite) {
  // A transition far longer than the radius makes the series overflow.
  std::vector<RowCells> points = {{"0", "4000", "5000", "0", "0", "0", "0"},
                                  {"1000", "5000", "5000", "30", "0.001", "1e6", "0"}};
  const MainPointRun run = computeAllMainPoints(points);
  if (run.failedRow == 0) {
    for (const RowCells& row : run.mainPoints)
      for (const std::string& cell : row) EXPECT_EQ(cell.find('#'), std::string::npos) << cell;
  } else {
    EXPECT_EQ(run.failedRow, 2u);
    EXPECT_EQ(run.failure, kTextNotFinite);
  }
}

}  // namespace
}  // namespace halvo
