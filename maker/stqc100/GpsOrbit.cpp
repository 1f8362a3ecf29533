#include "maker/stqc100/GpsOrbit.h"

#include <cmath>

namespace stqc {

namespace {

constexpr double kMu = 3.986005e14;             // m^3/s^2, WGS 84 as IS-GPS-200 gives it
constexpr double kEarthRate = 7.2921151467e-5;  // rad/s
constexpr double kHalfWeek = 302400.0;
constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;

double eccentricAnomaly(double mean, double e) {
  double anomaly = mean;
  for (int i = 0; i < 30; ++i) {
    const double next = mean + e * std::sin(anomaly);
    if (std::fabs(next - anomaly) < 1e-14) return next;
    anomaly = next;
  }
  return anomaly;
}

double geodeticLatitude(const Ecef& p) {
  const double e2 = kFlattening * (2.0 - kFlattening);
  const double horizontal = std::hypot(p[0], p[1]);
  double latitude = std::atan2(p[2], horizontal * (1.0 - e2));
  for (int i = 0; i < 10; ++i) {
    const double s = std::sin(latitude);
    const double radius = kSemiMajor / std::sqrt(1.0 - e2 * s * s);
    latitude = std::atan2(p[2] + e2 * radius * s, horizontal);
  }
  return latitude;
}

}  // namespace

Ecef SatellitePosition(const GpsEphemeris& eph, double t) {
  const double a = eph.sqrtA * eph.sqrtA;
  double tk = t - eph.toe;
  if (tk > kHalfWeek) tk -= 2 * kHalfWeek;
  if (tk < -kHalfWeek) tk += 2 * kHalfWeek;
  const double n = std::sqrt(kMu / (a * a * a)) + eph.deltaN;
  const double e = eph.eccentricity;
  const double anomaly = eccentricAnomaly(eph.m0 + n * tk, e);
  const double trueAnomaly = std::atan2(std::sqrt(1.0 - e * e) * std::sin(anomaly), std::cos(anomaly) - e);
  const double phi = trueAnomaly + eph.omega;
  const double sin2 = std::sin(2 * phi), cos2 = std::cos(2 * phi);
  const double u = phi + eph.cus * sin2 + eph.cuc * cos2;
  const double r = a * (1.0 - e * std::cos(anomaly)) + eph.crs * sin2 + eph.crc * cos2;
  const double inclination = eph.i0 + eph.cis * sin2 + eph.cic * cos2 + eph.iDot * tk;
  const double node = eph.omega0 + (eph.omegaDot - kEarthRate) * tk - kEarthRate * eph.toe;
  const double x = r * std::cos(u), y = r * std::sin(u);
  return {x * std::cos(node) - y * std::cos(inclination) * std::sin(node),
          x * std::sin(node) + y * std::cos(inclination) * std::cos(node), y * std::sin(inclination)};
}

double Elevation(const Ecef& station, const Ecef& point) {
  const double latitude = geodeticLatitude(station);
  const double longitude = std::atan2(station[1], station[0]);
  const Ecef up{std::cos(latitude) * std::cos(longitude), std::cos(latitude) * std::sin(longitude),
                std::sin(latitude)};
  const Ecef d{point[0] - station[0], point[1] - station[1], point[2] - station[2]};
  const double range = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (range == 0.0) return 0.0;
  return std::asin((up[0] * d[0] + up[1] * d[1] + up[2] * d[2]) / range);
}

}  // namespace stqc
