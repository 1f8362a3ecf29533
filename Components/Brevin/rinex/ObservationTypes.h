#pragma once
// The enumerations the RINEX model and writer share: observation types, epoch flags,
// satellite systems, external-sensor measurement types and target file kinds.

#include <cstdint>

enum ObservationType : std::int32_t {
  ObsC1 = 0, ObsP1, ObsL1, ObsD1, ObsT1, ObsS1, ObsP2, ObsL2, ObsD2, ObsT2, ObsS2, ObsIE,
  ObsUncoded = 12
};
inline constexpr int kObservationTypeCount = 13;
inline bool isObservationType(std::int32_t type) { return type >= 0 && type < kObservationTypeCount; }

enum EpochFlagType : std::int32_t {
  EpochOk = 0, EpochPowerFailure = 1, EpochMovingAntenna = 2, EpochNewSite = 3,
  EpochHeaderFollows = 4, EpochExternalEvent = 5, EpochCycleSlips = 6
};

enum SatelliteSystemType : std::int32_t {
  SystemGps = 0, SystemGlonass = 1, SystemGeostationary = 2, SystemTransit = 3, SystemMixed = 4
};

// Meteorological sensors: 0 PR, 1 TD, 2 HR, 3 ZW, 4 ZD, 5 ZT; tilt sensors: 0 TN, 1 TE, 2 TT.
inline constexpr std::int32_t kSensorTypeCount = 6;
inline bool isSensorType(std::int32_t type) { return type >= 0 && type < kSensorTypeCount; }

enum TargetFileType : std::int32_t {
  TargetCommon = -1, TargetObservation = 0, TargetMeteo = 1, TargetNavigation = 2, TargetAux = 3
};

// Satellite numbers 1 to 32 have a slot in an epoch and a row of observation counts.
inline constexpr int kMaxSatellite = 32;
