/*
 * Checks the conversions between geodetic and Cartesian WGS84 coordinates, with covariances and
 * residuals, against reference points from a data file, hand-worked axis cases and round trips.
 * The functions under test work in place: latitude, longitude and height go in, and X, Y and Z
 * come back in the same three variables, or the reverse. Tests therefore copy their inputs first
 * and compare the same variables afterwards. Angles are in radians, while the reference file gives
 * degrees.
 */
#include "Components/Basics/GeoCalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kDegree = M_PI / 180.0;
constexpr double kTenthMillimetre = 1e-4;

struct ReferencePoint {
  double latitudeDeg, longitudeDeg, height, x, y, z;
};

// Computed by PROJ (cct +proj=cart +ellps=WGS84): poles, antimeridian, high and low heights.
std::vector<ReferencePoint> projReference() {
  const std::string path = std::string(TERRAK_SOURCE_DIR) + "/Components/Basics/tests/data/wgs84_cartesian_proj.txt";
  std::ifstream in(path);
  std::vector<ReferencePoint> points;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    // The file writes decimal points, so a global locale with decimal commas must not affect the
    // reading.
    fields.imbue(std::locale::classic());
    ReferencePoint p{};
    fields >> p.latitudeDeg >> p.longitudeDeg >> p.height >> p.x >> p.y >> p.z;
    points.push_back(p);
  }
  return points;
}

TEST(GeoCalc, GeodeticToCartesianAgreesWithProj) {
  const auto points = projReference();
  // A file that cannot be opened yields an empty list; this check keeps the loop from passing
  // without comparing a point.
  ASSERT_GE(points.size(), 15u);
  for (const ReferencePoint& p : points) {
    SCOPED_TRACE(testing::Message() << p.latitudeDeg << " " << p.longitudeDeg << " " << p.height);
    double a = p.latitudeDeg * kDegree, b = p.longitudeDeg * kDegree, c = p.height;
    CGeoCalc::GeodeticToXyzWgs84(a, b, c, nullptr);
    EXPECT_NEAR(a, p.x, kTenthMillimetre);
    EXPECT_NEAR(b, p.y, kTenthMillimetre);
    EXPECT_NEAR(c, p.z, kTenthMillimetre);
  }
}

TEST(GeoCalc, CartesianToGeodeticReturnsToProjsPoints) {
  for (const ReferencePoint& p : projReference()) {
    SCOPED_TRACE(testing::Message() << p.latitudeDeg << " " << p.longitudeDeg << " " << p.height);
    double lat = p.x, lon = p.y, h = p.z;
    CGeoCalc::XyzToGeodeticWgs84(lat, lon, h, nullptr);
    // On the ground 1e-9 rad is about 6 mm.
    EXPECT_NEAR(lat, p.latitudeDeg * kDegree, 1e-9);
    EXPECT_NEAR(h, p.height, 1e-3);
    // At the poles every longitude names the same point, so only latitude and height are compared
    // there.
    if (std::fabs(p.latitudeDeg) < 89.99) {
      // Folds the difference into -180 to 180 degrees, so that -180 and 180 at the antimeridian
      // count as equal.
      const double dLon = std::remainder(lon - p.longitudeDeg * kDegree, 2.0 * M_PI);
      EXPECT_NEAR(dLon, 0.0, 1e-11);
    }
    // Converting the result back also covers the polar points, whose longitude was not compared.
    double x = lat, y = lon, z = h;
    CGeoCalc::GeodeticToXyzWgs84(x, y, z, nullptr);
    EXPECT_NEAR(x, p.x, kTenthMillimetre);
    EXPECT_NEAR(y, p.y, kTenthMillimetre);
    EXPECT_NEAR(z, p.z, kTenthMillimetre);
  }
}

TEST(GeoCalc, PolarAxisAndCentre) {
  // The polar semi-axis, about 6356752.314 m, so the two polar cases lie within a millimetre of
  // the ellipsoid.
  const double b = (1.0 - CGeoCalc::kWgs84Flattening) * CGeoCalc::kWgs84SemiMajorAxis;
  struct Case {
    double z, latitude, height;
  };
  // On the axis, longitude is expected as 0. The height is measured outward at both poles, and the
  // centre is given as latitude 0 with height -b.
  const Case cases[] = {{6356752.314, M_PI / 2, 6356752.314 - b}, {-6356752.314, -M_PI / 2, 6356752.314 - b},
                        {0.0, 0.0, -b}};
  for (const Case& c : cases) {
    double x = 0.0, y = 0.0, z = c.z;
    CGeoCalc::XyzToGeodeticWgs84(x, y, z, nullptr);
    EXPECT_DOUBLE_EQ(x, c.latitude);
    EXPECT_EQ(y, 0.0);
    EXPECT_NEAR(z, c.height, 1e-9);
  }
}

TEST(GeoCalc, CovarianceRotatesIntoAndOutOfTheLocalFrame) {
  // Six numbers hold the upper triangle of the symmetric matrix row by row, with the diagonal at
  // 0, 3 and 5. A rotation leaves the identity unchanged at any position.
  double identity[6] = {1, 0, 0, 1, 0, 1};
  CGeoCalc::TransformQxxXyzToGeodetic(0.7, -2.1, identity);
  const double expectedIdentity[6] = {1, 0, 0, 1, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(identity[i], expectedIdentity[i], 1e-15);

  // At latitude 0, longitude 0 north is Z, east is Y and up is X.
  double diagonal[6] = {1, 0, 0, 2, 0, 3};
  CGeoCalc::TransformQxxXyzToGeodetic(0.0, 0.0, diagonal);
  // The local order is north, east, up: Z brings 3, Y brings 2 and X brings 1.
  const double expectedDiagonal[6] = {3, 0, 0, 2, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(diagonal[i], expectedDiagonal[i], 1e-15);

  const double original[6] = {4.0, 0.3, -0.2, 2.5, 0.1, 9.0};
  double q[6];
  std::copy(original, original + 6, q);
  CGeoCalc::TransformQxxXyzToGeodetic(0.9, 0.4, q);
  CGeoCalc::TransformQxxGeodeticToXyz(0.9, 0.4, q);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(q[i], original[i], 1e-12);

  double lat = 0.9, lon = 0.4, h = 100.0;
  double withQ[6] = {3, 0, 0, 2, 0, 1};
  // The matrix is turned along with the position. The call back uses the latitude and longitude it
  // has just recovered, hence the wider tolerance.
  CGeoCalc::GeodeticToXyzWgs84(lat, lon, h, withQ);
  CGeoCalc::XyzToGeodeticWgs84(lat, lon, h, withQ);
  const double back[6] = {3, 0, 0, 2, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(withQ[i], back[i], 1e-9);
}

TEST(GeoCalc, ResidualsAreGivenEastNorthUp) {
  struct Case {
    double dx, dy, dz, east, north, up;
  };
  // Residuals come in the order east, north, up, unlike the covariance, which starts with north.
  const Case cases[] = {{1, 0, 0, 0, 0, 1}, {0, 1, 0, 1, 0, 0}, {0, 0, 1, 0, 1, 0}};
  for (const Case& c : cases) {
    double a = c.dx, b = c.dy, d = c.dz;
    CGeoCalc::ResidualsXyzToGeodetic(0.0, 0.0, a, b, d);
    EXPECT_NEAR(a, c.east, 1e-15);
    EXPECT_NEAR(b, c.north, 1e-15);
    EXPECT_NEAR(d, c.up, 1e-15);
    CGeoCalc::ResidualsGeodeticToXyz(0.0, 0.0, a, b, d);
    EXPECT_NEAR(a, c.dx, 1e-15);
    EXPECT_NEAR(b, c.dy, 1e-15);
    EXPECT_NEAR(d, c.dz, 1e-15);
  }
}

TEST(GeoCalc, SlopeDistanceLeavesCartesianCoordinates) {
  double lat1 = 0.0, lon1 = 0.0, h1 = 0.0, lat2 = 0.0, lon2 = 0.0, h2 = 100.0;
  EXPECT_NEAR(CGeoCalc::SlopeDistanceWgs84(lat1, lon1, h1, lat2, lon2, h2), 100.0, 1e-9);
  // The inputs are overwritten: each latitude now holds X, here the semi-major axis and 100 m
  // more. A caller that still needs its angles must keep copies.
  EXPECT_DOUBLE_EQ(lat1, CGeoCalc::kWgs84SemiMajorAxis);
  EXPECT_DOUBLE_EQ(lat2, CGeoCalc::kWgs84SemiMajorAxis + 100.0);
  EXPECT_EQ(lon2, 0.0);
  EXPECT_EQ(h2, 0.0);
}

}  // namespace
