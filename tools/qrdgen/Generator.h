#pragma once
// Writes raw receiver files of both generations from the record layouts alone, deterministic
// for a seed, with a manifest of everything a reader should hand on, and damage on request.

#include <cstdint>
#include <string>
#include <vector>

namespace qrdgen {

enum class Generation { Older = 1, Newer = 2 };
// Observation record form of the older generation.
enum class ObservationForm { Full, Compact };

// Damage to inject; an epoch index of -1 injects nothing.
struct Damage {
  int badChecksumEpoch = -1;     // that observation record's checksum is spoiled
  int garbageAfterEpoch = -1;    // bytes without a sync word after that observation record
  int zeroLengthEpoch = -1;      // that observation record's length field is 0
  bool cutLastRecord = false;    // the file ends inside its last record
  bool acrossChunkBorder = false;  // a record must straddle byte 1 + 512 KiB (older)
  bool undeclaredType = false;   // the diagnostic type is missing from the header record
  bool undeclaredVersion = false;  // the diagnostic type is declared with main version 2
  int repeatedEpoch = -1;        // that observation record is written twice (newer)
  int failingSurveyEpoch = -1;   // a survey record with a bad checksum before that epoch (newer)
  int count() const;
};

// One track: its epochs, interval and occupation.
struct TrackPlan {
  int epochs = 600;
  std::uint32_t intervalMs = 1000;
  float heightReading = 1.5f;
  std::uint8_t heightKind = 0;
  std::string pointId = "P1";
  double latitude = 0.9108;   // radians
  double longitude = 0.0767;  // radians
  double height = 45.25;
};

// Satellite observations to leave out or flag, by observation index (as Damage counts them).
struct ObservationGap {
  int prn = 0;
  int firstEpoch = 0;  // the satellite is missing from this observation on
  int lastEpoch = 0;   // up to and including this one
};
struct LossOfLock {
  int prn = 0;
  int epoch = 0;
  bool l1 = true;  // the band whose phase loses lock
  bool l2 = false;
};

// The values of the diagnostic records (one every 300 observations). Older records carry six
// voltage codes (battery A, B, external, PC card, memory module, system battery) and an 8-bit
// temperature; newer ones five battery levels in percent (A, B, external A and B, system; -1
// absent) and a 16-bit temperature. Memory used below 0 varies with the epoch as before.
struct DiagnosticValues {
  int temperature = 31;
  std::int8_t levels[6] = {};
  std::int64_t memoryUsed = -1;
  std::uint32_t memoryFree = 900000;
};

struct Options {
  Generation generation = Generation::Older;
  ObservationForm form = ObservationForm::Full;
  std::uint32_t seed = 1;
  // Observations are computed from this navigation file's ephemerides, or carried over from
  // the observation file's GPS satellites when that is given.
  std::string navigationFile;
  std::string observationFile;
  std::string site = "QG01";
  std::string antennaName = "QA200 GEODETIC";
  std::string antennaSerial = "A12345";
  // Start of the first epoch; 0: one hour after the navigation file's first ephemeris.
  std::uint32_t startWeek = 0;
  std::uint32_t startMs = 0;
  std::vector<TrackPlan> tracks;  // empty: the default plan of four tracks
  // Computed observations: satellites below this elevation are not observed.
  double cutoffDegrees = 10.0;
  // Every healthy and unhealthy ephemeris of the navigation file is written, not only the
  // first of each satellite.
  bool everyEphemeris = false;
  std::vector<ObservationGap> gaps;
  std::vector<LossOfLock> lossesOfLock;
  // External-sensor epochs (meteorological and tilt values) before observations 0, 10, 20 …,
  // each noted as `# sensor WEEK MS met P T H TEXT aux N E T TEXT` (tilt angles in radians).
  int sensorEpochs = 0;
  // The system record's receiver type code; below 0: 16 (older) or 30 (newer).
  int receiverType = -1;
  // Unset: temperature 31 (older) or -4 (newer), no voltages, free memory 900000 or 800000.
  bool diagnosticsSet = false;
  DiagnosticValues diagnostics;
  Damage damage;
};

struct Output {
  std::vector<std::uint8_t> bytes;
  // What a reader hands on: the scan's findings, every record's values, the counts.
  std::vector<std::string> manifest;
  std::string error;  // not empty when nothing was generated
};

Output generate(const Options& options);

// The default plan: four tracks, the second with another point, the third with another
// interval, the fourth with another antenna height.
std::vector<TrackPlan> defaultTracks();

}  // namespace qrdgen
