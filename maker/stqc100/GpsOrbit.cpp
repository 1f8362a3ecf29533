/*
 * Computes where a GPS satellite is from its orbital elements, and how high it stands above a
 * station's horizon. Elements come from a raw 128-byte ephemeris entry or from an almanac, and
 * both end in the same structure. The two position functions differ only in how they get the time
 * since the reference time; one shared routine then solves the orbit and turns it into earth-fixed
 * metres. Nothing is kept between calls, and angles are radians throughout.
 */
#include "maker/stqc100/GpsOrbit.h"

#include <cmath>
#include <cstring>

namespace stqc {

namespace {

constexpr double kMu = 3.986005e14;             // m^3/s^2, WGS 84 as IS-GPS-200 gives it
constexpr double kEarthRate = 7.2921151467e-5;  // rad/s
constexpr double kHalfWeek = 302400.0;
constexpr double kWeek = 604800.0;
constexpr double kGpsEpochMjd = 44244.0;  // 1980-01-06
constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;

// Solves E = M + e sin E by repeated substitution. For an ellipse (e below 1) each step shrinks
// the error by at least the factor e: with M = 1 and e = 0.01 the values run 1, 1.008415,
// 1.008460. The cap of 30 steps bounds the work, and the last value is returned if the tolerance
// is not met.
double eccentricAnomaly(double mean, double e) {
  double anomaly = mean;
  for (int i = 0; i < 30; ++i) {
    const double next = mean + e * std::sin(anomaly);
    if (std::fabs(next - anomaly) < 1e-14) return next;
    anomaly = next;
  }
  return anomaly;
}

// The starting value is exact for a point on the ellipsoid; the ten passes correct it for height.
// Using atan2 avoids a division by zero on the polar axis.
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

// Builds the value low byte first, whatever the alignment: 80 51 01 00 gives 0x15180, or 86400.
// The casts come before the shifts so that the top byte cannot overflow a signed int.
std::uint32_t u32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

double f64(const std::uint8_t* at) {
  const std::uint64_t bits = u32(at) | static_cast<std::uint64_t>(u32(at + 4)) << 32;
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double f32(const std::uint8_t* at) {
  const std::uint32_t bits = u32(at);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

Ecef positionAfter(const GpsEphemeris& eph, double tk);

}  // namespace

GpsEphemeris DecodeEphemerisEntry(const std::uint8_t (&entry)[128]) {
  GpsEphemeris e;
  e.satellite = entry[0];
  e.health = entry[2] | entry[3] << 8;
  e.week = entry[4] | entry[5] << 8;
  e.m0 = f64(entry + 24);
  e.deltaN = f32(entry + 32);
  e.eccentricity = f64(entry + 36);
  e.sqrtA = f64(entry + 44);
  e.omega0 = f64(entry + 52);
  e.i0 = f64(entry + 60);
  e.omega = f64(entry + 68);
  e.omegaDot = f32(entry + 76);
  e.iDot = f32(entry + 80);
  e.cuc = f32(entry + 84);
  e.cus = f32(entry + 88);
  e.crc = f32(entry + 92);
  e.crs = f32(entry + 96);
  e.cic = f32(entry + 100);
  e.cis = f32(entry + 104);
  e.toe = u32(entry + 108);
  return e;
}

// The harmonic terms, deltaN and iDot keep their zero defaults, so the position reduces to a plain
// Kepler orbit with a drifting node.
GpsEphemeris FromAlmanac(const PQX_ALMANACHEPHEMERIS& almanac) {
  GpsEphemeris e;
  e.satellite = almanac.satellite;
  e.health = almanac.health;
  e.sqrtA = almanac.sqrtA;
  e.eccentricity = almanac.eccentricity;
  e.i0 = almanac.inclination;
  e.omega0 = almanac.longitudeOfNode;
  e.omegaDot = almanac.rateOfRightAscension;
  e.omega = almanac.argumentOfPerigee;
  e.m0 = almanac.meanAnomaly;
  // Rounding to whole seconds removes the noise of a day fraction. MJD 44252.5 is 8.5 days after
  // the epoch, 734400 s, which gives week 1 and toe 129600.
  const double seconds = std::round((almanac.referenceMjd - kGpsEpochMjd) * 86400.0);
  e.week = static_cast<int>(std::floor(seconds / kWeek));
  e.toe = seconds - e.week * kWeek;
  return e;
}

// Uses the full week difference without wrapping, so both weeks must be counted the same way. Week
// 2, second 100 against week 1, toe 604000 gives 900 s.
Ecef SatellitePosition(const GpsEphemeris& eph, int week, double secondsOfWeek) {
  return positionAfter(eph, (week - eph.week) * kWeek + secondsOfWeek - eph.toe);
}

Ecef SatellitePosition(const GpsEphemeris& eph, double t) {
  double tk = t - eph.toe;
  // With both times inside one week a single correction is enough: t = 100 and toe = 604000 differ
  // by -603900, which becomes 900.
  if (tk > kHalfWeek) tk -= 2 * kHalfWeek;
  if (tk < -kHalfWeek) tk += 2 * kHalfWeek;
  return positionAfter(eph, tk);
}

namespace {

Ecef positionAfter(const GpsEphemeris& eph, double tk) {
  const double a = eph.sqrtA * eph.sqrtA;
  const double n = std::sqrt(kMu / (a * a * a)) + eph.deltaN;
  const double e = eph.eccentricity;
  const double anomaly = eccentricAnomaly(eph.m0 + n * tk, e);
  // atan2 keeps the quadrant, which a plain arctangent would lose for half of the orbit.
  const double trueAnomaly = std::atan2(std::sqrt(1.0 - e * e) * std::sin(anomaly), std::cos(anomaly) - e);
  const double phi = trueAnomaly + eph.omega;
  const double sin2 = std::sin(2 * phi), cos2 = std::cos(2 * phi);
  const double u = phi + eph.cus * sin2 + eph.cuc * cos2;
  const double r = a * (1.0 - e * std::cos(anomaly)) + eph.crs * sin2 + eph.crc * cos2;
  const double inclination = eph.i0 + eph.cis * sin2 + eph.cic * cos2 + eph.iDot * tk;
  // The node is counted from the start of the GPS week, so the earth's turn up to toe is taken off
  // as well as the turn during tk.
  const double node = eph.omega0 + (eph.omegaDot - kEarthRate) * tk - kEarthRate * eph.toe;
  const double x = r * std::cos(u), y = r * std::sin(u);
  return {x * std::cos(node) - y * std::cos(inclination) * std::sin(node),
          x * std::sin(node) + y * std::cos(inclination) * std::cos(node), y * std::sin(inclination)};
}

}  // namespace

double Elevation(const Ecef& station, const Ecef& point) {
  const double latitude = geodeticLatitude(station);
  const double longitude = std::atan2(station[1], station[0]);
  const Ecef up{std::cos(latitude) * std::cos(longitude), std::cos(latitude) * std::sin(longitude),
                std::sin(latitude)};
  const Ecef d{point[0] - station[0], point[1] - station[1], point[2] - station[2]};
  const double range = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // A point at the station itself has no direction; returning 0 avoids dividing zero by zero.
  // Otherwise the sine of the elevation is the share of the range along the vertical, negative
  // below the horizon.
  if (range == 0.0) return 0.0;
  return std::asin((up[0] * d[0] + up[1] * d[1] + up[2] * d[2]) / range);
}

}  // namespace stqc
