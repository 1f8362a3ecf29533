#pragma once
// GPS broadcast ephemerides from a RINEX 2 navigation file, satellite positions from them,
// and the station geometry the generator needs (WGS 84).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qrdgen {

struct Ephemeris {
  int prn = 0;
  double af0 = 0, af1 = 0, af2 = 0;
  double iode = 0, crs = 0, deltaN = 0, m0 = 0;
  double cuc = 0, e = 0, cus = 0, sqrtA = 0;
  double toe = 0, cic = 0, omega0 = 0, cis = 0;
  double i0 = 0, crc = 0, omega = 0, omegaDot = 0;
  double idot = 0, codesL2 = 0, week = 0, l2p = 0;
  double accuracy = 0, health = 0, tgd = 0, iodc = 0;
};

// The GPS ephemerides of a RINEX 2 navigation file; an empty list when it cannot be read.
std::vector<Ephemeris> readNavigation(const std::string& path, std::string& error);

using Vec3 = std::array<double, 3>;

// Earth-fixed position of the satellite at GPS seconds of week t.
Vec3 satellitePosition(const Ephemeris& eph, double t);
Vec3 geodeticToEcef(double latitude, double longitude, double height);
// Elevation of target seen from station at the given latitude and longitude (radians).
double elevation(const Vec3& station, double latitude, double longitude, const Vec3& target);
double distance(const Vec3& a, const Vec3& b);

// The ephemeris as a raw ephemeris record carries it: the fields the record holds in single
// precision rounded to it, the clock's reference time that of the orbit.
Ephemeris asRecorded(const Ephemeris& eph);
// The pseudorange a receiver at station measures at GPS seconds of week t (receiver clock
// exact): the geometric range from the satellite's position at transmission, Earth rotation
// during the flight, the satellite clock with its relativistic term, and the group delay.
double pseudorange(const Ephemeris& eph, const Vec3& station, double t);

}  // namespace qrdgen
