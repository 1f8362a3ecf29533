#pragma once
// Result structures of the quality-control engine, exchanged with the converter library as
// packed little-endian images (the sizes and offsets are pinned by tests/PqxLayoutTest.cpp).

#include <bit>
#include <cstddef>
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

// One satellite of an epoch, full layout (epoch flag 0x400).
struct PQX_EPOCH_SV {
  std::uint8_t satellite;
  std::uint16_t flags;    // PqxSvFlag bits
  std::uint8_t l2Flags;   // 0x01 L2 pseudorange present, 0x02 L2 phase present
  double l1PCode;         // m
  double l1CACode;        // m
  double unused;
  double l1Phase;         // cycles
  double l1DopplerP;      // Hz
  double l1DopplerCA;     // Hz
  std::uint8_t l1Strength;
  double l2Code;          // m
  double l2Phase;         // cycles
  double l2Doppler;       // Hz
  std::uint8_t l2Strength;
};

// One satellite of an epoch, compact layout (epoch flag 0x300).
struct PQX_EPOCH_SV_COMPACT {
  std::uint8_t satellite;
  std::uint16_t flags;
  std::uint8_t l2Flags;
  double l1CACode;
  double l1Phase;
  std::uint8_t l1Strength;
  double l2Code;
  double l2Phase;
  std::uint8_t l2Strength;
};

// Satellite entries an epoch carries: an entry for every channel of the largest observation
// record (54 channels). The first 12 full-layout entries (24 compact) stand where the
// engine's original 958-byte epoch has them; the area goes on behind them.
inline constexpr std::size_t kPqxMaxSatelliteEntries = 54;
inline constexpr std::size_t kPqxClassicEpochSize = 958;

// One observation epoch; all bytes zero before it is filled.
struct PQX_EPOCH {
  std::int32_t mjd;
  double dayFraction;     // milliseconds of the day / 86 400 000
  std::uint32_t count;    // satellite entries used
  std::uint16_t flags;    // PqxEpochFlag layout bits and bits copied from the record
  std::uint32_t kind;     // 1 or 2
  std::uint8_t satellites[kPqxMaxSatelliteEntries * 78];  // PQX_EPOCH_SV or PQX_EPOCH_SV_COMPACT back to back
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
static_assert(sizeof(PQX_EPOCH_SV) == 78);
static_assert(sizeof(PQX_EPOCH_SV_COMPACT) == 38);
static_assert(sizeof(PQX_EPOCH) == 22 + kPqxMaxSatelliteEntries * sizeof(PQX_EPOCH_SV));

enum PqxEpochFlag : std::uint16_t { kPqxFullLayout = 0x400, kPqxCompactLayout = 0x300 };

enum PqxSvFlag : std::uint16_t {
  kPqxL1Data = 0x1,
  kPqxL2Data = 0x2,
  kPqxL1PCode = 0x4,
  kPqxL1CACode = 0x8,
  kPqxL1Phase = 0x20,
  kPqxL1Wavelength = 0x40,
  kPqxL2Wavelength = 0x80,
  kPqxAntiSpoofing = 0x100,
  kPqxL1LossOfLock = 0x200,
  kPqxL2LossOfLock = 0x400,
  kPqxDopplerP = 0x800,
  kPqxDopplerCA = 0x1000,
  kPqxL2Doppler = 0x2000,
  kPqxL1Strength = 0x4000,
  kPqxL2Strength = 0x8000,
};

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
