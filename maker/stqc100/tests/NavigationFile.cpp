/*
 * Reads GPS ephemerides from a navigation file and packs them into the raw records the engine
 * takes, so that tests can feed it real orbits. readNavigation skips the header and turns blocks
 * of eight lines into GpsEphemeris values. entryOf and almanacOf each convert one such value, the
 * first into a byte layout with fixed offsets, the second into a struct with named elements.
 */
#include "maker/stqc100/tests/NavigationFile.h"

#include <cstring>
#include <fstream>
#include <string>

namespace stqctest {

namespace {

// Fields are 19 characters wide and may write the exponent with D, which std::stod does not read,
// so D becomes E: "1.5D+01" gives 15. A blank field, or a line that ends before it, gives 0.0.
double field(const std::string& line, std::size_t at) {
  std::string text = line.size() > at ? line.substr(at, 19) : "";
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  return text.find_first_not_of(' ') == std::string::npos ? 0.0 : std::stod(text);
}

// Copied bytewise because entry offsets such as 36 are no multiple of 8, so a direct store of a
// double could be misaligned.
void putF64(std::uint8_t* at, double value) { std::memcpy(at, &value, 8); }
void putF32(std::uint8_t* at, double value) {
  const float single = static_cast<float>(value);
  std::memcpy(at, &single, 4);
}

}  // namespace

std::vector<stqc::GpsEphemeris> readNavigation(const char* path, int count) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line) && line.find("END OF HEADER") == std::string::npos) {
  }
  std::vector<stqc::GpsEphemeris> result;
  std::vector<std::string> block(8);
  while (static_cast<int>(result.size()) < count) {
    // A block cut short by the end of the file is dropped. A file that cannot be opened leaves
    // through the same return with an empty result.
    for (std::string& l : block) {
      if (!std::getline(in, l)) return result;
    }
    auto value = [&](int row, int column) { return field(block[row], 3 + 19 * column); };
    stqc::GpsEphemeris e;
    e.satellite = std::stoi(block[0].substr(0, 2));
    e.crs = value(1, 1), e.deltaN = value(1, 2), e.m0 = value(1, 3);
    e.cuc = value(2, 0), e.eccentricity = value(2, 1), e.cus = value(2, 2), e.sqrtA = value(2, 3);
    e.toe = value(3, 0), e.cic = value(3, 1), e.omega0 = value(3, 2), e.cis = value(3, 3);
    e.i0 = value(4, 0), e.crc = value(4, 1), e.omega = value(4, 2), e.omegaDot = value(4, 3);
    e.iDot = value(5, 0);
    e.week = static_cast<int>(value(5, 2));
    e.health = static_cast<int>(value(6, 1));
    result.push_back(e);
  }
  return result;
}

PQX_EPHEMERIS_ENTRY entryOf(const stqc::GpsEphemeris& e) {
  PQX_EPHEMERIS_ENTRY entry;
  std::uint8_t* b = entry.bytes;
  b[0] = static_cast<std::uint8_t>(e.satellite);
  b[2] = static_cast<std::uint8_t>(e.health);
  // Low byte first: week 2138 is 0x085A, so byte 4 gets 0x5A and byte 5 gets 0x08.
  b[4] = static_cast<std::uint8_t>(e.week & 0xFF);
  b[5] = static_cast<std::uint8_t>(e.week >> 8);
  putF64(b + 24, e.m0);
  putF32(b + 32, e.deltaN);
  putF64(b + 36, e.eccentricity);
  putF64(b + 44, e.sqrtA);
  putF64(b + 52, e.omega0);
  putF64(b + 60, e.i0);
  putF64(b + 68, e.omega);
  putF32(b + 76, e.omegaDot);
  putF32(b + 80, e.iDot);
  putF32(b + 84, e.cuc);
  putF32(b + 88, e.cus);
  putF32(b + 92, e.crc);
  putF32(b + 96, e.crs);
  putF32(b + 100, e.cic);
  putF32(b + 104, e.cis);
  const std::uint32_t toe = static_cast<std::uint32_t>(e.toe);
  std::memcpy(b + 108, &toe, 4);
  return entry;
}

PQX_ALMANACHEPHEMERIS almanacOf(const stqc::GpsEphemeris& e, int week) {
  PQX_ALMANACHEPHEMERIS almanac{};
  almanac.satellite = static_cast<std::uint8_t>(e.satellite);
  almanac.meanAnomaly = e.m0;
  almanac.eccentricity = e.eccentricity;
  almanac.sqrtA = e.sqrtA;
  almanac.longitudeOfNode = e.omega0;
  almanac.rateOfRightAscension = static_cast<float>(e.omegaDot);
  almanac.inclination = e.i0;
  almanac.argumentOfPerigee = e.omega;
  // MJD 44244 is the start of GPS time, 6 January 1980. Week 2138 with toe 460800 gives 44244 +
  // 14971.3333 = 59215.3333.
  almanac.referenceMjd = 44244.0 + (week * 604800.0 + e.toe) / 86400.0;
  return almanac;
}

}  // namespace stqctest
