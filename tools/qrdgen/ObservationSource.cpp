/*
 * Turns a RINEX 2 observation file into epochs of GPS phases and codes stamped with week and
 * millisecond. The header pass fixes the order of the observation types, on which the field
 * lookups of the epoch pass depend. Blank or missing fields read as 0, which also stands for
 * absent. Input that ends inside an epoch yields the epochs completed before it, with no error
 * set.
 */
#include "tools/qrdgen/ObservationSource.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace qrdgen {

namespace {

// Day count with 1970-01-01 as 0. The year is taken to begin in March, so a leap day falls at its
// end and the month formula needs no leap case.
long daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int number(const std::string& line, std::size_t at, std::size_t width) {
  return at < line.size() ? std::atoi(line.substr(at, width).c_str()) : 0;
}

double value(const std::string& line, std::size_t at) {
  if (at >= line.size()) return 0.0;
  const std::string text = line.substr(at, 14);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : v;
}

}  // namespace

// Whole weeks since 1980-01-06, the rest in milliseconds: 1980-01-14 01:00:00 is 8 days on, so
// week 1 and 86400000 + 3600000 = 90000000 ms.
void gpsTimeOf(int year, int month, int day, int hour, int minute, double seconds, std::uint32_t& week,
               std::uint32_t& ms) {
  const long days = daysFromCivil(year, month, day) - daysFromCivil(1980, 1, 6);
  week = static_cast<std::uint32_t>(days / 7);
  ms = static_cast<std::uint32_t>((days % 7) * 86400000L + hour * 3600000L + minute * 60000L +
                                  std::lround(seconds * 1000.0));
}

std::vector<CarriedEpoch> readObservations(const std::string& path, std::string& error) {
  std::vector<CarriedEpoch> epochs;
  std::ifstream in(path);
  if (!in) {
    error = "cannot open observation file " + path;
    return epochs;
  }
  std::vector<std::string> types;
  std::string line;
  int typeCount = 0;
  while (std::getline(in, line)) {
    if (line.find("# / TYPES OF OBSERV") != std::string::npos) {
      // Continuation lines leave the count blank, so only the first line sets it.
      if (types.empty()) typeCount = number(line, 0, 6);
      for (int i = 0; i < 9 && static_cast<int>(types.size()) < typeCount; ++i)
        types.push_back(line.substr(10 + 6 * i, 2));
    }
    if (line.find("END OF HEADER") != std::string::npos) break;
  }
  const auto indexOf = [&](const char* name) {
    for (std::size_t i = 0; i < types.size(); ++i)
      if (types[i] == name) return static_cast<int>(i);
    return -1;
  };
  const int l1 = indexOf("L1"), l2 = indexOf("L2"), c1 = indexOf("C1"), p2 = indexOf("P2");
  if (l1 < 0 || c1 < 0 || typeCount == 0) {
    error = "no L1 and C1 observations in " + path;
    return epochs;
  }
  // Five fields fit a line, so 7 types take (7 + 4) / 5 = 2 lines.
  const int linesPerSatellite = (typeCount + 4) / 5;
  while (std::getline(in, line)) {
    if (line.size() < 32) continue;
    const int flag = number(line, 28, 1);
    const int count = number(line, 29, 3);
    CarriedEpoch epoch;
    const int yy = number(line, 1, 2);
    const double seconds = value(line, 15);
    gpsTimeOf(yy >= 80 ? 1900 + yy : 2000 + yy, number(line, 4, 2), number(line, 7, 2), number(line, 10, 2),
              number(line, 13, 2), seconds, epoch.week, epoch.ms);
    if (count < 0 || count > 999) break;
    if (flag > 1) {  // an event: count special records follow, no observations
      for (int i = 0; i < count; ++i) std::getline(in, line);
      continue;
    }
    std::string satellites = line.substr(32, 36);
    // A line names up to 12 satellites: 12 need no further line, 14 need one.
    for (int more = 12; more < count; more += 12) {
      if (!std::getline(in, line)) return epochs;
      satellites += line.size() > 32 ? line.substr(32, 36) : std::string();
    }
    // Cut or padded to three characters a name, so that the substr and [0] below stay in range
    // after a short line.
    satellites.resize(static_cast<std::size_t>(3 * count), ' ');
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(satellites.substr(3 * i, 3));
    for (int i = 0; i < count; ++i) {
      std::string fields;
      for (int k = 0; k < linesPerSatellite; ++k) {
        if (!std::getline(in, line)) return epochs;
        // Restores trimmed trailing blanks, so that type index 6 is found at 80 + 16 = 96.
        line.resize(80, ' ');
        fields += line;
      }
      // Tested only after the satellite's lines are consumed, or the next satellite would start on
      // the wrong line. A blank system letter counts as GPS.
      if (names[static_cast<std::size_t>(i)][0] != 'G' && names[static_cast<std::size_t>(i)][0] != ' ') continue;
      CarriedSatellite s;
      s.prn = number(names[static_cast<std::size_t>(i)], 1, 2);
      const auto at = [&](int index) { return index < 0 ? 0.0 : value(fields, static_cast<std::size_t>((index / 5) * 80 + (index % 5) * 16)); };
      s.l1 = at(l1), s.l2 = at(l2), s.c1 = at(c1), s.p2 = at(p2);
      if (s.prn >= 1 && s.prn <= 32 && s.l1 != 0.0 && s.c1 != 0.0) epoch.satellites.push_back(s);
    }
    epochs.push_back(std::move(epoch));
  }
  return epochs;
}

}  // namespace qrdgen
