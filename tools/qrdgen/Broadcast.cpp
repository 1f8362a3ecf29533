/*
 * Parses the eight-line GPS records of a navigation file into ephemerides and evaluates them as
 * orbit, clock and signal travel time. The chain runs from a parsed record, optionally narrowed to
 * the precision of a raw record, to an Earth-fixed position and from there to elevation or
 * pseudorange. Nothing is shared between calls, so results depend on the arguments alone. Times
 * are GPS seconds of week, angles are radians and lengths are metres.
 */
#include "tools/qrdgen/Broadcast.h"

#include <cmath>
#include <fstream>

namespace qrdgen {

namespace {

constexpr double kGM = 3.986005e14;
constexpr double kEarthRotation = 7.2921151467e-5;
constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;

// Takes up to 19 columns and turns the Fortran exponent into one std::stod accepts, so 1.5D-05
// reads as 1.5E-05. A line that ends early and a blank field both give 0.0, the latter because
// stod throws.
double field(const std::string& line, std::size_t at) {
  if (at >= line.size()) return 0.0;
  std::string text = line.substr(at, 19);
  for (char& c : text)
    if (c == 'D' || c == 'd') c = 'E';
  try {
    return std::stod(text);
  } catch (...) {
    return 0.0;
  }
}

}  // namespace

std::vector<Ephemeris> readNavigation(const std::string& path, std::string& error) {
  std::vector<Ephemeris> list;
  std::ifstream in(path);
  if (!in) {
    error = "cannot open navigation file " + path;
    return list;
  }
  std::string line;
  bool header = true;
  while (header && std::getline(in, line)) header = line.find("END OF HEADER") == std::string::npos;
  std::string lines[8];
  while (std::getline(in, lines[0])) {
    // Lines too short to reach the first clock term are skipped singly, so a stray blank line does
    // not shift the grouping into eights.
    if (lines[0].size() < 22) continue;
    bool complete = true;
    for (int i = 1; i < 8 && complete; ++i) complete = static_cast<bool>(std::getline(in, lines[i]));
    if (!complete) break;
    Ephemeris e;
    e.prn = std::atoi(lines[0].substr(0, 2).c_str());
    e.af0 = field(lines[0], 22), e.af1 = field(lines[0], 41), e.af2 = field(lines[0], 60);
    double* values[7][4] = {{&e.iode, &e.crs, &e.deltaN, &e.m0},       {&e.cuc, &e.e, &e.cus, &e.sqrtA},
                            {&e.toe, &e.cic, &e.omega0, &e.cis},       {&e.i0, &e.crc, &e.omega, &e.omegaDot},
                            {&e.idot, &e.codesL2, &e.week, &e.l2p},    {&e.accuracy, &e.health, &e.tgd, &e.iodc},
                            {nullptr, nullptr, nullptr, nullptr}};
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 4; ++col) *values[row][col] = field(lines[row + 1], 3 + 19 * col);
    // A record whose fields failed to parse has sqrtA 0 and is dropped here, which also keeps the
    // division by the cubed semi-major axis defined.
    if (e.prn >= 1 && e.prn <= 32 && e.sqrtA > 1000.0) list.push_back(e);
  }
  if (list.empty()) error = "no GPS ephemeris in " + path;
  return list;
}

namespace {

constexpr double kLight = 299792458.0;

// Takes the shorter way round the week: t = 100 with epoch 604000 gives -603900, which becomes 900
// seconds.
double sinceEpoch(double t, double epoch) {
  double tk = t - epoch;
  if (tk > 302400.0) tk -= 604800.0;
  if (tk < -302400.0) tk += 604800.0;
  return tk;
}

double eccentricAnomaly(const Ephemeris& eph, double t) {
  const double a = eph.sqrtA * eph.sqrtA;
  const double n = std::sqrt(kGM / (a * a * a)) + eph.deltaN;
  const double m = eph.m0 + n * sinceEpoch(t, eph.toe);
  double ecc = m;
  // Fixed-point iteration of Kepler's equation; it converges quickly because GPS eccentricities
  // are small.
  for (int i = 0; i < 30; ++i) ecc = m + eph.e * std::sin(ecc);
  return ecc;
}

double clockPolynomial(const Ephemeris& eph, double tk) { return eph.af0 + eph.af1 * tk + eph.af2 * tk * tk; }

}  // namespace

// Must match the field widths used when an ephemeris record is written, or ranges would be
// computed from an orbit the record does not hold.
Ephemeris asRecorded(const Ephemeris& eph) {
  Ephemeris r = eph;
  for (double* single : {&r.tgd, &r.deltaN, &r.omegaDot, &r.idot, &r.cuc, &r.cus, &r.crc, &r.crs, &r.cic, &r.cis,
                         &r.af0, &r.af1, &r.af2})
    *single = static_cast<float>(*single);
  r.toe = static_cast<double>(std::lround(eph.toe));
  return r;
}

// Range and transmission time depend on each other, so the loop starts from the distance at
// reception and refines both four times.
double pseudorange(const Ephemeris& eph, const Vec3& station, double t) {
  double range = distance(station, satellitePosition(eph, t));
  for (int iteration = 0; iteration < 4; ++iteration) {
    double transmit = t - range / kLight;
    const double tk = sinceEpoch(transmit, eph.toe);
    double clockTime = tk;
    // The polynomial wants GPS time but the transmission time still contains the clock error, so
    // the error is removed from its own argument.
    for (int i = 0; i < 2; ++i) clockTime = tk - clockPolynomial(eph, clockTime);
    transmit -= clockPolynomial(eph, clockTime);
    const Vec3 sat = satellitePosition(eph, transmit);
    const double relativity =
        -2.0 * std::sqrt(kGM * eph.sqrtA * eph.sqrtA) * eph.e * std::sin(eccentricAnomaly(eph, transmit)) /
        (kLight * kLight);
    const double satelliteClock = clockPolynomial(eph, sinceEpoch(transmit, eph.toe)) + relativity;
    const double rotation = kEarthRotation * (sat[0] * station[1] - sat[1] * station[0]) / kLight;
    // A satellite clock running ahead shortens the measured range, hence the minus; the group
    // delay lengthens it for a single-frequency user.
    range = distance(sat, station) + rotation - kLight * satelliteClock + kLight * eph.tgd;
  }
  return range;
}

Vec3 satellitePosition(const Ephemeris& eph, double t) {
  const double a = eph.sqrtA * eph.sqrtA;
  double tk = t - eph.toe;
  if (tk > 302400.0) tk -= 604800.0;
  if (tk < -302400.0) tk += 604800.0;
  const double n = std::sqrt(kGM / (a * a * a)) + eph.deltaN;
  const double m = eph.m0 + n * tk;
  double ecc = m;
  for (int i = 0; i < 20; ++i) ecc = m + eph.e * std::sin(ecc);
  // atan2 keeps the true anomaly in the right quadrant over the full orbit.
  const double v = std::atan2(std::sqrt(1.0 - eph.e * eph.e) * std::sin(ecc), std::cos(ecc) - eph.e);
  const double phi = v + eph.omega;
  const double s2 = std::sin(2 * phi), c2 = std::cos(2 * phi);
  const double u = phi + eph.cus * s2 + eph.cuc * c2;
  const double r = a * (1.0 - eph.e * std::cos(ecc)) + eph.crs * s2 + eph.crc * c2;
  const double inc = eph.i0 + eph.cis * s2 + eph.cic * c2 + eph.idot * tk;
  const double xp = r * std::cos(u), yp = r * std::sin(u);
  // The node is carried into the rotating Earth frame: toe counts from the start of the week, so
  // rotation since then is subtracted as well as that during tk.
  const double node = eph.omega0 + (eph.omegaDot - kEarthRotation) * tk - kEarthRotation * eph.toe;
  return {xp * std::cos(node) - yp * std::cos(inc) * std::sin(node),
          xp * std::sin(node) + yp * std::cos(inc) * std::cos(node), yp * std::sin(inc)};
}

Vec3 geodeticToEcef(double latitude, double longitude, double height) {
  const double e2 = kFlattening * (2 - kFlattening);
  const double n = kSemiMajor / std::sqrt(1 - e2 * std::sin(latitude) * std::sin(latitude));
  return {(n + height) * std::cos(latitude) * std::cos(longitude), (n + height) * std::cos(latitude) * std::sin(longitude),
          (n * (1 - e2) + height) * std::sin(latitude)};
}

// Projects the line of sight on the ellipsoid normal; the two points must differ, as their
// distance is the divisor.
double elevation(const Vec3& station, double latitude, double longitude, const Vec3& target) {
  const Vec3 d = {target[0] - station[0], target[1] - station[1], target[2] - station[2]};
  const double up = std::cos(latitude) * std::cos(longitude) * d[0] + std::cos(latitude) * std::sin(longitude) * d[1] +
                    std::sin(latitude) * d[2];
  return std::asin(up / distance(station, target));
}

double distance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace qrdgen
