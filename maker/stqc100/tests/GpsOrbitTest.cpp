/*
 * Checks the orbit functions against an independent Python script, against geometry that can be
 * worked out by hand, and against each other. The script test reads ephemerides from a navigation
 * file and compares positions and elevations line by line. The other tests cover elevation in
 * special directions, the week change, the byte offsets of an ephemeris entry and the conversion
 * from almanacs.
 */
#include "maker/stqc100/GpsOrbit.h"
#include "maker/stqc100/tests/NavigationFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The script gets these coordinates as text in scriptOutput, so a change has to be made in both
// places.
const stqc::Ecef kStation{3800689.6341, 882077.3857, 5028791.3179};
constexpr int kEphemerides = 12;

// Runs the script and returns what it prints. If the pipe can't be opened the result is empty, and
// the caller fails at its first line.
std::string scriptOutput() {
  const std::string command = "python3 " TERRAK_SOURCE_DIR "/maker/stqc100/tests/orbit_table.py " +
                              std::string(kNavFile) + " 3800689.6341 882077.3857 5028791.3179 " +
                              std::to_string(kEphemerides);
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    // Longer lines arrive in pieces and are joined again by appending.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  return output;
}

}  // namespace

TEST(GpsOrbit, PositionsAndElevationsMatchTheScriptOnANavigationFile) {
  const std::vector<stqc::GpsEphemeris> ephemerides = readNavigation(kNavFile, kEphemerides);
  ASSERT_EQ(ephemerides.size(), static_cast<std::size_t>(kEphemerides));
  std::istringstream lines(scriptOutput());
  int compared = 0;
  for (const stqc::GpsEphemeris& e : ephemerides) {
    // The script has to print its lines in this order, toe first and then an hour later for each
    // ephemeris.
    for (double dt : {0.0, 3600.0}) {
      int prn = 0;
      double t = 0, x = 0, y = 0, z = 0, elevationDegrees = 0;
      // Stops the test at a missing or malformed line, since later values would be compared with
      // the wrong satellite.
      ASSERT_TRUE(lines >> prn >> t >> x >> y >> z >> elevationDegrees) << "script line " << compared;
      EXPECT_EQ(prn, e.satellite);
      const stqc::Ecef p = stqc::SatellitePosition(e, e.toe + dt);
      EXPECT_NEAR(p[0], x, 1e-3) << prn << " at " << t;
      EXPECT_NEAR(p[1], y, 1e-3) << prn << " at " << t;
      EXPECT_NEAR(p[2], z, 1e-3) << prn << " at " << t;
      const double radius = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      // A bound that does not depend on the script: GPS orbits have a semi-major axis of about
      // 26560 km, and the margins leave room for an eccentricity of about 0.03.
      EXPECT_GT(radius, 25.5e6) << prn;
      EXPECT_LT(radius, 27.5e6) << prn;
      EXPECT_NEAR(stqc::Elevation(kStation, p) * 180.0 / M_PI, elevationDegrees, 1e-6) << prn << " at " << t;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 2 * kEphemerides);
}

TEST(GpsOrbit, ElevationOfPointsStraightUpAndOnTheHorizon) {
  // On the equator at longitude 0, up is the +x direction and +y points east along the horizon, so
  // the expected angles are plain.
  const stqc::Ecef equator{6378137.0, 0.0, 0.0};
  EXPECT_NEAR(stqc::Elevation(equator, {7378137.0, 0.0, 0.0}), M_PI / 2, 1e-12);
  EXPECT_NEAR(stqc::Elevation(equator, {6378137.0, 1000.0, 0.0}), 0.0, 1e-12);
  EXPECT_NEAR(stqc::Elevation(equator, {5378137.0, 0.0, 0.0}), -M_PI / 2, 1e-12);
  // A satellite at the station itself has no direction; the result must be exactly 0 and not NaN.
  EXPECT_EQ(stqc::Elevation(equator, equator), 0.0);
}

TEST(GpsOrbit, TimesAcrossTheWeekBoundaryWrap) {
  stqc::GpsEphemeris e;
  e.sqrtA = 5153.6;
  e.eccentricity = 0.01;
  e.toe = 604000.0;
  // 1200 s after toe is 400 s into the next week.
  const stqc::Ecef nextWeek = stqc::SatellitePosition(e, 400.0);
  // 400 - 604000 is -603600, and adding a week of 604800 gives 1200, the same as 605200 - 604000.
  const stqc::Ecef sameWeek = stqc::SatellitePosition(e, 605200.0);
  const stqc::Ecef atToe = stqc::SatellitePosition(e, 604000.0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(nextWeek[k], sameWeek[k], 1e-6) << k;
  // Without this, a position that ignores time would pass the comparison above.
  EXPECT_GT(std::fabs(nextWeek[0] - atToe[0]) + std::fabs(nextWeek[1] - atToe[1]), 1000.0);
}

TEST(GpsOrbit, EphemerisEntriesDecodeFromTheirOffsets) {
  struct Field {
    const char* name;
    std::size_t at;
    bool single;  // f32 rather than f64
    double value;
    double stqc::GpsEphemeris::*member;
  };
  // The offsets run without a gap from 24 up to toe at 108, and the values all differ, so a
  // swapped or shifted field shows.
  const Field fields[] = {
      {"M0", 24, false, -0.8087355908090, &stqc::GpsEphemeris::m0},
      {"deltaN", 32, true, 4.318037039040e-09, &stqc::GpsEphemeris::deltaN},
      {"e", 36, false, 1.022444642150e-02, &stqc::GpsEphemeris::eccentricity},
      {"sqrtA", 44, false, 5.153693731310e+03, &stqc::GpsEphemeris::sqrtA},
      {"OMEGA0", 52, false, 2.333424778860, &stqc::GpsEphemeris::omega0},
      {"i0", 60, false, 0.9827409334590, &stqc::GpsEphemeris::i0},
      {"omega", 68, false, 0.8219747770630, &stqc::GpsEphemeris::omega},
      {"OMEGADOT", 76, true, -8.439637433360e-09, &stqc::GpsEphemeris::omegaDot},
      {"IDOT", 80, true, -3.007268045700e-10, &stqc::GpsEphemeris::iDot},
      {"Cuc", 84, true, -3.784894943240e-06, &stqc::GpsEphemeris::cuc},
      {"Cus", 88, true, 1.076608896260e-06, &stqc::GpsEphemeris::cus},
      {"Crc", 92, true, 367.375, &stqc::GpsEphemeris::crc},
      {"Crs", 96, true, -73.625, &stqc::GpsEphemeris::crs},
      {"Cic", 100, true, -2.048909664150e-08, &stqc::GpsEphemeris::cic},
      {"Cis", 104, true, 1.639127731320e-07, &stqc::GpsEphemeris::cis},
  };
  std::uint8_t entry[128] = {};
  entry[0] = 31;
  entry[2] = 1;       // health 1
  entry[4] = 0x5A;    // week 2138 = 0x085A
  entry[5] = 0x08;
  const std::uint32_t toe = 439200;
  std::memcpy(entry + 108, &toe, 4);
  for (const Field& f : fields) {
    if (f.single) {
      const float v = static_cast<float>(f.value);
      // Copying bytes avoids unaligned access: offset 36, for example, is no multiple of 8
      // although it holds a double.
      std::memcpy(entry + f.at, &v, 4);
    } else {
      std::memcpy(entry + f.at, &f.value, 8);
    }
  }
  const stqc::GpsEphemeris e = stqc::DecodeEphemerisEntry(entry);
  EXPECT_EQ(e.satellite, 31);
  EXPECT_EQ(e.health, 1);
  EXPECT_EQ(e.week, 2138);
  EXPECT_EQ(e.toe, 439200.0);
  for (const Field& f : fields) {
    // Single-precision fields lose digits when stored, so the expected value takes the same way
    // through float and can be compared exactly.
    const double expected = f.single ? static_cast<double>(static_cast<float>(f.value)) : f.value;
    EXPECT_EQ(e.*f.member, expected) << f.name;
  }
}

TEST(GpsOrbit, AlmanacsGiveTheOrbitWithoutHarmonics) {
  const std::vector<stqc::GpsEphemeris> ephemerides = readNavigation(kNavFile, 1);
  ASSERT_EQ(ephemerides.size(), 1u);
  const stqc::GpsEphemeris& e = ephemerides[0];
  PQX_ALMANACHEPHEMERIS almanac = stqctest::almanacOf(e, 2138);  // week 2138 of the file
  // A nonzero health must come through the conversion unchanged; leaving out unhealthy satellites
  // is up to the engine's SetAlmanacs.
  almanac.health = 3;
  const stqc::GpsEphemeris fromAlmanac = stqc::FromAlmanac(almanac);
  EXPECT_EQ(fromAlmanac.satellite, e.satellite);
  EXPECT_EQ(fromAlmanac.health, 3);
  EXPECT_EQ(fromAlmanac.week, 2138);
  EXPECT_EQ(fromAlmanac.toe, e.toe);
  stqc::GpsEphemeris withWeek = e;
  // Puts both orbits in the same week, so the distance below comes from the elements and not from
  // a shift in time.
  withWeek.week = 2138;
  for (double dt : {0.0, 7200.0}) {
    const stqc::Ecef precise = stqc::SatellitePosition(withWeek, 2138, e.toe + dt);
    const stqc::Ecef rough = stqc::SatellitePosition(fromAlmanac, 2138, e.toe + dt);
    const double distance = std::hypot(precise[0] - rough[0], precise[1] - rough[1], precise[2] - rough[2]);
    // The lower bound shows that the two orbits really differ, the upper one that the almanac
    // still places the satellite within 5 km.
    EXPECT_GT(distance, 1.0) << "harmonics are left out";
    EXPECT_LT(distance, 5000.0) << dt;
  }
  // A week later by the week number equals the same time by seconds past toe.
  const stqc::Ecef nextWeek = stqc::SatellitePosition(fromAlmanac, 2139, e.toe);
  // Both calls ask for 604800 s after toe, once through the week number and once through the
  // seconds.
  const stqc::Ecef bySeconds = stqc::SatellitePosition(fromAlmanac, 2138, e.toe + 604800.0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(nextWeek[k], bySeconds[k], 1e-6);
}
