#pragma once
// GPS observations carried over from a RINEX 2 observation file: per epoch, each GPS
// satellite's L1 and L2 phases (cycles) and C1 and P2 codes (metres) where present.

#include <cstdint>
#include <string>
#include <vector>

namespace qrdgen {

struct CarriedSatellite {
  int prn = 0;
  double l1 = 0, l2 = 0, c1 = 0, p2 = 0;  // 0 when absent
};

struct CarriedEpoch {
  std::uint32_t week = 0;
  std::uint32_t ms = 0;
  std::vector<CarriedSatellite> satellites;
};

// The epochs with event flag 0 or 1; empty with error set when the file cannot be read.
std::vector<CarriedEpoch> readObservations(const std::string& path, std::string& error);

// GPS week and milliseconds of week of a calendar date and time (GPS time scale).
void gpsTimeOf(int year, int month, int day, int hour, int minute, double seconds, std::uint32_t& week,
               std::uint32_t& ms);

}  // namespace qrdgen
