#pragma once
// The ephemerides of a RINEX 2 GPS navigation file for the engine's tests, and their entries.

#include "maker/stqc100/GpsOrbit.h"
#include "maker/stqc100/PqxTypes.h"

#include <vector>

namespace stqctest {

inline const char* const kNavFile = TERRAK_TESTDATA_DIR "/gnss/nav/cbw10010.21n";

// The first count ephemerides of the file (week and health included).
std::vector<stqc::GpsEphemeris> readNavigation(const char* path, int count);

// The engine entry of an ephemeris (the older raw layout from entry byte 2).
PQX_EPHEMERIS_ENTRY entryOf(const stqc::GpsEphemeris& ephemeris);

// An almanac with the elements of an ephemeris (no harmonics), its toe in the given week.
PQX_ALMANACHEPHEMERIS almanacOf(const stqc::GpsEphemeris& ephemeris, int week);

}  // namespace stqctest

using stqctest::kNavFile;
using stqctest::readNavigation;
