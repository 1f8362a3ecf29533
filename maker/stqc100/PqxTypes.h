#pragma once
// Result structures of the quality-control engine, exchanged with the converter library as
// packed little-endian images (the sizes and offsets are pinned by tests/PqxLayoutTest.cpp).

#include <bit>
#include <cstdint>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the packed images are little-endian");

#pragma pack(push, 1)

// Observation statistics of one period, for all satellites or for one.
struct PQX_OBSERVATION_STAT {
  std::uint32_t firstWeek;          // GPS week of the first epoch that contributed
  std::uint32_t firstMilliseconds;  // its milliseconds of the week
  std::uint32_t firstMask;          // the observation mask of that period
  std::uint32_t lastWeek;           // GPS week of the last epoch that contributed
  std::uint32_t lastMilliseconds;
  std::uint32_t lastMask;
  std::uint32_t intervalMilliseconds;
  std::uint32_t epochs;             // epochs with observations
  std::uint32_t presence;           // 0: the satellite is not listed
  std::uint32_t countP1;
  std::uint32_t countC1;
  std::uint32_t countC2;
  std::uint32_t countL1;
  std::uint32_t countS1;
  std::uint32_t countD1;
  std::uint32_t countP2;
  std::uint32_t countL2;
  std::uint32_t countD2;
  std::uint32_t countS2;
  std::uint32_t lossOfLockL1;
  std::uint32_t lossOfLockL2;
  std::uint8_t hasL1;  // 1 when the period carried L1 phase
  std::uint8_t hasL2;  // 1 when the period carried L2 phase
  std::uint8_t hasP2;  // 1 when the period carried P2 code
};

// Per GPS satellite number; index 0 is carried but never reported.
struct PQX_OBSERVATION_SVSTAT {
  PQX_OBSERVATION_STAT sv[33];
};

// One GPS almanac; angles in radians.
struct PQX_ALMANACHEPHEMERIS {
  std::uint8_t satellite;
  std::uint8_t health;
  std::uint8_t unused;
  double meanAnomaly;
  double eccentricity;
  double sqrtA;                 // m^1/2
  double longitudeOfNode;
  float rateOfRightAscension;   // rad/s
  double inclination;
  double argumentOfPerigee;
  double referenceMjd;          // reference time as a Modified Julian Date
  float af0;                    // s
  float af1;                    // s/s
};

#pragma pack(pop)

static_assert(sizeof(PQX_OBSERVATION_STAT) == 87);
static_assert(sizeof(PQX_OBSERVATION_SVSTAT) == 2871);
static_assert(sizeof(PQX_ALMANACHEPHEMERIS) == 71);

// A period of one status; start and end as Modified Julian Dates in days.
struct PQX_STATUS_PERIOD {
  std::uint32_t kind = 0;  // 1: expected but not observed; 2: covered by an ephemeris
  double start = 0.0;
  double end = 0.0;
};

struct PQX_STATUS_SV {
  std::uint8_t satellite = 0;
  std::vector<PQX_STATUS_PERIOD> periods;
};

using PQX_STATUS_LIST = std::vector<PQX_STATUS_SV>;

// A broadcast ephemeris: byte 0 satellite number, byte 1 status, bytes 2 to 127 the ephemeris
// in the layout of the older raw format.
struct PQX_EPHEMERIS_ENTRY {
  std::uint8_t bytes[128] = {};
};

using PQX_EPHEMERIS_LIST = std::vector<PQX_EPHEMERIS_ENTRY>;
using PQX_ALMANAC_LIST = std::vector<PQX_ALMANACHEPHEMERIS>;
