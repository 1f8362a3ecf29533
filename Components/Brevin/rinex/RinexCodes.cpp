/*
 * Looks names up by enumeration value, so the order of each table must match the numbering in
 * ObservationTypes.h.
 */
#include "Components/Brevin/rinex/RinexCodes.h"

namespace rinex {

const char* observationCode(ObservationType type) {
  static constexpr const char* kCodes[] = {"C1", "P1", "L1", "D1", "T1", "S1", "P2", "L2", "D2", "T2", "S2", "IE"};
  return type >= ObsC1 && type <= ObsIE ? kCodes[type] : "";
}

const char* sensorCode(TargetFileType file, std::int32_t type) {
  static constexpr const char* kMeteo[] = {"PR", "TD", "HR", "ZW", "ZD", "ZT"};
  static constexpr const char* kAux[] = {"TN", "TE", "TT"};
  // The same number means different sensors: 1 is "TE" for TargetAux and "TD" for the other file
  // kinds.
  if (file == TargetAux) return type >= 0 && type < 3 ? kAux[type] : "";
  return type >= 0 && type < kSensorTypeCount ? kMeteo[type] : "";
}

}  // namespace rinex
