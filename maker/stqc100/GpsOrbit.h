#pragma once
// GPS satellite positions from broadcast ephemerides (the user algorithm of IS-GPS-200) and
// elevations seen from a station, all in WGS 84 earth-centred, earth-fixed coordinates.

#include "maker/stqc100/PqxTypes.h"

#include <array>
#include <cstdint>

namespace stqc {

using Ecef = std::array<double, 3>;  // metres

// The quasi-Keplerian elements of one broadcast ephemeris (seconds, metres, radians).
struct GpsEphemeris {
  int satellite = 0;
  int week = 0;
  int health = 0;
  double toe = 0.0;  // time of ephemeris, seconds of the GPS week
  double sqrtA = 0.0;
  double eccentricity = 0.0;
  double i0 = 0.0;
  double omega0 = 0.0;
  double omega = 0.0;
  double m0 = 0.0;
  double deltaN = 0.0;
  double iDot = 0.0;
  double omegaDot = 0.0;
  double cuc = 0.0, cus = 0.0, crc = 0.0, crs = 0.0, cic = 0.0, cis = 0.0;
};

// The elements of an engine ephemeris entry (byte 0 satellite, then the older raw ephemeris
// layout from its byte 2: health 2, week 4, M0 24, delta n 32, e 36, sqrt A 44, OMEGA0 52, i0 60,
// omega 68, OMEGA dot 76, i dot 80, Cuc 84, Cus 88, Crc 92, Crs 96, Cic 100, Cis 104, toe 108).
GpsEphemeris DecodeEphemerisEntry(const std::uint8_t (&entry)[128]);

// The elements of an almanac (no harmonic corrections; reference time from its MJD).
GpsEphemeris FromAlmanac(const PQX_ALMANACHEPHEMERIS& almanac);

// Position at a GPS week and seconds of that week.
Ecef SatellitePosition(const GpsEphemeris& ephemeris, int week, double secondsOfWeek);

// Position at t (seconds of the GPS week of toe; a difference beyond half a week wraps).
Ecef SatellitePosition(const GpsEphemeris& ephemeris, double t);

// Elevation in radians of a point seen from a station (WGS 84 ellipsoidal vertical).
double Elevation(const Ecef& station, const Ecef& point);

}  // namespace stqc
