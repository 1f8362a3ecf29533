#pragma once
// The data parts of RINEX 2 GPS navigation, GLONASS navigation and meteorological files, fed
// line by line. Numbers stand in fixed Fortran fields (exponent letter D or E).

#include "Components/Brevin/rinex/RinexRawHeaders.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RinexRaw {

struct _NAVIGATION_RECORD {
  std::uint32_t satellite = 0;
  double timeOfClock = 0.0;  // Modified Julian Date
  double clockBias = 0.0, clockDrift = 0.0, clockDriftRate = 0.0;
  double orbit[24] = {};     // broadcast orbit lines 1 to 6, in file order
  double transmissionTime = 0.0;
};

struct _GLONASS_RECORD {
  std::uint32_t slot = 0;
  double timeOfClock = 0.0;
  double clockBias = 0.0, frequencyBias = 0.0, messageFrameTime = 0.0;
  double x = 0.0, vx = 0.0, ax = 0.0, health = 0.0;
  double y = 0.0, vy = 0.0, ay = 0.0, frequencyNumber = 0.0;
  double z = 0.0, vz = 0.0, az = 0.0, age = 0.0;
};

struct _METEOROLOCICAL_RECORD {
  double time = 0.0;
  std::uint32_t present = 0;                 // bits of the PR, TD, HR, ZW values given
  double pr = 0.0, td = 0.0, hr = 0.0, zw = 0.0;
  std::vector<double> values;                // every value in the header's type order
};

// GPS (8 lines a record, 7 for main version 1) or GLONASS (4 lines) navigation records.
class NavigationRecordParser {
 public:
  NavigationRecordParser(std::uint32_t kind, std::int32_t mainVersion) : kind_(kind), mainVersion_(mainVersion) {}

  // False when the data is damaged (status, error text). A record is kept only when whole.
  bool feedLine(std::string_view line);
  bool ended() const { return ended_; }

  std::vector<_NAVIGATION_RECORD> gps;
  std::vector<_GLONASS_RECORD> glonass;
  int status() const { return status_; }
  std::uint32_t errorCode() const { return errorCode_; }
  const std::string& errorText() const { return errorText_; }

 private:
  bool readFirstLine(std::string_view line);
  std::size_t linesPerRecord() const;

  std::uint32_t kind_;
  std::int32_t mainVersion_;
  std::size_t lineIndex_ = 0;
  double numbers_[32] = {};
  std::uint32_t number_ = 0;
  double time_ = 0.0;
  bool ended_ = false;
  int status_ = 0;
  std::uint32_t errorCode_ = 0;
  std::string errorText_;
};

class MeteorologicalRecordParser {
 public:
  explicit MeteorologicalRecordParser(std::vector<std::uint32_t> typeList) : types_(std::move(typeList)) {}

  // A line that cannot be a record (no date) is passed over; a three-digit year or an empty
  // line ends the data.
  void feedLine(std::string_view line);
  bool ended() const { return ended_; }

  std::vector<_METEOROLOCICAL_RECORD> records;

 private:
  std::vector<std::uint32_t> types_;
  bool ended_ = false;
};

}  // namespace RinexRaw
