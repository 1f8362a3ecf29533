#pragma once
// The RINEX 2.10 names of observation and external-sensor measurement types.

#include "Components/Brevin/rinex/ObservationTypes.h"

#include <cstdint>

namespace rinex {

// "" for the type without a RINEX name.
const char* observationCode(ObservationType type);
// Meteorological: PR TD HR ZW ZD ZT; auxiliary (tilt): TN TE TT. "" outside the file's types.
const char* sensorCode(TargetFileType file, std::int32_t type);

}  // namespace rinex
