#pragma once
// The header records the RINEX 2 reader fills: one per file kind, owned by `_FILEHEADER`.
// Texts are trimmed column fields; times are Modified Julian Dates (GPS time), 0 when missing.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace RinexRaw {

enum FileKind : std::uint32_t { kNoKind = 0, kObservation = 1, kNavigation = 2, kMeteorological = 3, kGlonass = 4 };

// Satellite systems: bit set of the header, codes of one satellite.
enum SatelliteSystem : std::uint32_t {
  kSystemGps = 1,
  kSystemGlonass = 2,
  kSystemTransit = 4,
  kSystemMixed = 7,
  // A system letter the reader does not know keeps a code of its own: this base plus the letter.
  kSystemOtherBase = 0x100,
};

// Observation type codes (bits of the type set, entries of the type list). 0: a type the
// reader does not know; it keeps its column in the list.
enum ObsTypeCode : std::uint16_t {
  kL1 = 1, kL2 = 2, kC1 = 4, kP1 = 8, kP2 = 16, kD1 = 32, kD2 = 64,
  kT1 = 128, kT2 = 256, kS1 = 512, kS2 = 1024,
};

enum MeteoTypeCode : std::uint32_t { kPR = 1, kTD = 2, kHR = 4, kZW = 8 };

struct _RINEX_VERSION_TYPE {
  std::int32_t mainVersion = 0;
  std::uint32_t kind = kNoKind;
  std::uint32_t satelliteSystem = 0;
};

struct _PGM_RUNBY_DATE {
  std::string program, runBy, date;
};

struct _PRN {
  std::uint32_t system = 0;
  std::uint32_t number = 0;
  bool operator==(const _PRN& other) const { return system == other.system && number == other.number; }
};

struct _PRN_OF_OBS {
  _PRN prn;
  std::vector<std::int32_t> counts;
};

struct _PRNWAVELENGTH {
  _PRN prn;
  std::uint32_t l1 = 0;
  std::uint32_t l2 = 0;
};

struct _TIME_OF_OBS {
  double time = 0.0;
  std::uint32_t timeSystem = 0;  // 1 GPS, 2 GLONASS, 0 not given
};

struct _OBSERVATION_HEADER {
  enum Flags : std::uint32_t {
    kMarkerNumber = 1, kInterval = 2, kLastObs = 4, kLeapSeconds = 8, kSatellites = 16, kHeaderRead = 32
  };
  std::uint32_t flags = 0;
  _RINEX_VERSION_TYPE versionType;
  _PGM_RUNBY_DATE pgmRunByDate;
  std::string markerName, markerNumber;
  std::string observer, agency;
  std::string receiverNumber, receiverType, receiverVersion;
  std::string antennaNumber, antennaType;
  double approxX = 0.0, approxY = 0.0, approxZ = 0.0;
  double antennaHeight = 0.0, antennaEast = 0.0, antennaNorth = 0.0;
  std::uint32_t waveLengthL1 = 0, waveLengthL2 = 0;
  std::uint32_t observationTypes = 0;          // bit set
  std::vector<std::uint16_t> observationTypeList;  // file order, any number
  double interval = 0.0;
  _TIME_OF_OBS firstObs, lastObs;
  std::int32_t leapSeconds = 0;
  std::uint32_t numberOfSatellites = 0;
  std::vector<_PRN_OF_OBS> prnOfObs;
};

struct _NAVIGATION_HEADER {
  enum Flags : std::uint32_t { kIonAlpha = 1, kIonBeta = 2, kDeltaUtc = 4, kLeapSeconds = 8 };
  std::uint32_t flags = 0;
  _RINEX_VERSION_TYPE versionType;
  _PGM_RUNBY_DATE pgmRunByDate;
  double ionAlpha[4] = {};
  double ionBeta[4] = {};
  double a0 = 0.0, a1 = 0.0;
  std::int32_t referenceTime = 0, referenceWeek = 0;
  std::int32_t leapSeconds = 0;
};

struct _MET_SENSOR_MOD_TYPE {
  std::string model, type;
  double accuracy = 0.0;
  std::uint32_t observationType = 0;
};

struct _METEOROLOCICAL_HEADER {
  enum Flags : std::uint32_t { kMarkerNumber = 1 };
  std::uint32_t flags = 0;
  _RINEX_VERSION_TYPE versionType;
  _PGM_RUNBY_DATE pgmRunByDate;
  std::string markerName, markerNumber;
  std::uint32_t meteoTypes = 0;                 // bit set
  std::vector<std::uint32_t> meteoTypeList;     // header order; 0 for an unknown type
  std::vector<_MET_SENSOR_MOD_TYPE> sensors;
  double sensorX = 0.0, sensorY = 0.0, sensorZ = 0.0, sensorHeight = 0.0;
  std::uint32_t sensorPosType = 0;
};

struct _GLONASS_HEADER {
  enum Flags : std::uint32_t { kCorrToSystemTime = 1, kLeapSeconds = 2 };
  std::uint32_t flags = 0;
  _RINEX_VERSION_TYPE versionType;
  _PGM_RUNBY_DATE pgmRunByDate;
  double correctionTime = 0.0;
  double correction = 0.0;
  std::int32_t leapSeconds = 0;
};

// What the header leaves in the reader besides the record.
struct HeaderReaderState {
  std::size_t numberOfTypes = 0;
  std::size_t numberOfMeteoTypes = 0;
  std::vector<_PRNWAVELENGTH> waveLengths;
  double shortestIntervalMs = 1000.0;

  std::uint32_t waveLengthFact1(const _PRN& prn) const;
  std::uint32_t waveLengthFact2(const _PRN& prn) const;
};

using HeaderRecord =
    std::variant<std::monostate, _OBSERVATION_HEADER, _NAVIGATION_HEADER, _METEOROLOCICAL_HEADER, _GLONASS_HEADER>;

struct _FILEHEADER {
  std::uint32_t kind = kNoKind;
  HeaderRecord record;
};

}  // namespace RinexRaw
