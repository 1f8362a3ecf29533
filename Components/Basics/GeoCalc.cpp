/*
 * Converts points between ellipsoidal and Cartesian coordinates in closed form, and turns
 * covariances and difference vectors with one rotation matrix. localRotation builds that matrix
 * from latitude and longitude. Covariances are expanded from six values, multiplied on both sides
 * and packed again; difference vectors are multiplied by the matrix or its transpose. The Wgs84
 * variants supply only the ellipsoid constants, and no state is kept between calls.
 */
#include "Components/Basics/GeoCalc.h"

#include <array>
#include <cmath>

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Rows north, east, up of the rotation from the Cartesian frame to the local frame.
Matrix localRotation(double latitude, double longitude) {
  // The rows are orthogonal unit vectors, so the transpose is the inverse rotation. At latitude 0
  // and longitude 0 they are (0,0,1), (0,1,0) and (1,0,0): north is Z, east is Y, up is X.
  const double sp = std::sin(latitude), cp = std::cos(latitude);
  const double sl = std::sin(longitude), cl = std::cos(longitude);
  return {{{-sp * cl, -sp * sl, cp}, {-sl, cl, 0.0}, {cp * cl, cp * sl, sp}}};
}

Matrix transposed(const Matrix& m) {
  Matrix t{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = m[j][i];
  return t;
}

Matrix product(const Matrix& a, const Matrix& b) {
  Matrix p{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) p[i][j] += a[i][k] * b[k][j];
  return p;
}

Matrix unpacked(const double* q) {
  return {{{q[0], q[1], q[2]}, {q[1], q[3], q[4]}, {q[2], q[4], q[5]}}};
}

// Drops the lower triangle, which loses nothing because r * q * r^T is symmetric up to rounding.
void pack(const Matrix& m, double* q) {
  q[0] = m[0][0];
  q[1] = m[0][1];
  q[2] = m[0][2];
  q[3] = m[1][1];
  q[4] = m[1][2];
  q[5] = m[2][2];
}

// q becomes r * q * r^T.
void rotateCovariance(const Matrix& r, double* q) { pack(product(product(r, unpacked(q)), transposed(r)), q); }

}  // namespace

void CGeoCalc::XyzToGeodetic(double a, double f, double& x, double& y, double& z, double* q) {
  const double b = (1.0 - f) * a;
  const double e2 = 2.0 * f - f * f;
  const double p = std::sqrt(x * x + y * y);
  double latitude = 0.0, longitude = 0.0, height = 0.0;
  // On the polar axis the longitude is undefined and is set to 0. The height counts from the
  // semi-minor axis b, so the Earth's centre gives latitude 0 and height -b.
  if (x == 0.0 && y == 0.0) {
    latitude = z > 0.0 ? M_PI / 2.0 : (z < 0.0 ? -M_PI / 2.0 : 0.0);
    height = std::fabs(z) - b;
  } else {
    // Bowring's formula: theta approximates the reduced latitude, and one evaluation replaces an
    // iteration. For x = a, y = z = 0, theta and latitude are 0 and the height is a - a = 0.
    const double theta = std::atan2(z * a, p * b);
    const double st = std::sin(theta), ct = std::cos(theta);
    latitude = std::atan2(z + (a * a * e2 / b) * st * st * st, p - a * e2 * ct * ct * ct);
    longitude = std::atan2(y, x);
    // p / cos(latitude) - N loses metres near the poles; this form is the same height and
    // stays exact there.
    const double sinLat = std::sin(latitude), cosLat = std::cos(latitude);
    height = p * cosLat + z * sinLat - a * std::sqrt(1.0 - e2 * sinLat * sinLat);
  }
  x = latitude;
  y = longitude;
  z = height;
  if (q) TransformQxxXyzToGeodetic(latitude, longitude, q);
}

void CGeoCalc::XyzToGeodeticWgs84(double& x, double& y, double& z, double* q) {
  XyzToGeodetic(kWgs84SemiMajorAxis, kWgs84Flattening, x, y, z, q);
}

void CGeoCalc::GeodeticToXyz(double a, double f, double& latitude, double& longitude, double& height, double* q) {
  const double e2 = 2.0 * f - f * f;
  const double sinLat = std::sin(latitude), cosLat = std::cos(latitude);
  const double w = std::sqrt(1.0 - e2 * sinLat * sinLat);
  // Reached only when e2 * sin^2 is 1, as for f = 1 at a pole; coordinates and covariance then
  // stay unchanged.
  if (w == 0.0) return;
  const double n = a / w;
  // The references are overwritten with X and Y below, but the covariance rotation still needs the
  // angles.
  const double lat = latitude, lon = longitude;
  const double x = (n + height) * cosLat * std::cos(lon);
  const double y = (n + height) * cosLat * std::sin(lon);
  const double z = ((1.0 - e2) * n + height) * sinLat;
  latitude = x;
  longitude = y;
  height = z;
  if (q) TransformQxxGeodeticToXyz(lat, lon, q);
}

void CGeoCalc::GeodeticToXyzWgs84(double& latitude, double& longitude, double& height, double* q) {
  GeodeticToXyz(kWgs84SemiMajorAxis, kWgs84Flattening, latitude, longitude, height, q);
}

void CGeoCalc::TransformQxxXyzToGeodetic(const double& latitude, const double& longitude, double* const q) {
  if (q) rotateCovariance(localRotation(latitude, longitude), q);
}

void CGeoCalc::TransformQxxGeodeticToXyz(const double& latitude, const double& longitude, double* const q) {
  if (q) rotateCovariance(transposed(localRotation(latitude, longitude)), q);
}

// The matrix yields north, east, up, while the results leave as east, north, up. At latitude 0 and
// longitude 0, (1, 2, 3) gives local (3, 2, 1) and returns (2, 3, 1).
void CGeoCalc::ResidualsXyzToGeodetic(double latitude, double longitude, double& dx, double& dy, double& dz) {
  const Matrix r = localRotation(latitude, longitude);
  const double v[3] = {dx, dy, dz};
  double local[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) local[i] += r[i][k] * v[k];
  dx = local[1];
  dy = local[0];
  dz = local[2];
}

void CGeoCalc::ResidualsGeodeticToXyz(double latitude, double longitude, double& de, double& dn, double& du) {
  const Matrix r = localRotation(latitude, longitude);
  // Reorders east, north, up to the matrix's row order; the swapped indices r[k][i] below then
  // apply the transpose.
  const double local[3] = {dn, de, du};
  double v[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) v[i] += r[k][i] * local[k];
  de = v[0];
  dn = v[1];
  du = v[2];
}

double CGeoCalc::SlopeDistance(double a, double f, double& lat1, double& lon1, double& h1, double& lat2, double& lon2,
                               double& h2) {
  GeodeticToXyz(a, f, lat1, lon1, h1, nullptr);
  GeodeticToXyz(a, f, lat2, lon2, h2, nullptr);
  // After the two conversions these variables hold X, Y, Z, so the result is the straight chord,
  // not a distance along the ellipsoid.
  const double dx = lat2 - lat1, dy = lon2 - lon1, dz = h2 - h1;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double CGeoCalc::SlopeDistanceWgs84(double& lat1, double& lon1, double& h1, double& lat2, double& lon2, double& h2) {
  return SlopeDistance(kWgs84SemiMajorAxis, kWgs84Flattening, lat1, lon1, h1, lat2, lon2, h2);
}
