#include "maker/stqc100/PqxTypes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

namespace {

// One row of an offset table. The name is there for the failure message, since offsetof leaves
// nothing readable behind.
struct Field {
  const char* name;
  std::size_t offset;
  std::size_t expected;
};

}  // namespace

// The fields up to lossOfLockL2 are four bytes apart, and the three has flags take one byte each
// from 84. The size of 87 therefore proves that no padding follows the last flag; natural
// alignment would round it up to 88.
TEST(PqxLayout, ObservationStatFieldsStandAtTheirOffsets) {
  const Field fields[] = {
      {"firstWeek", offsetof(PQX_OBSERVATION_STAT, firstWeek), 0},
      {"firstMilliseconds", offsetof(PQX_OBSERVATION_STAT, firstMilliseconds), 4},
      {"firstMask", offsetof(PQX_OBSERVATION_STAT, firstMask), 8},
      {"lastWeek", offsetof(PQX_OBSERVATION_STAT, lastWeek), 12},
      {"lastMilliseconds", offsetof(PQX_OBSERVATION_STAT, lastMilliseconds), 16},
      {"lastMask", offsetof(PQX_OBSERVATION_STAT, lastMask), 20},
      {"intervalMilliseconds", offsetof(PQX_OBSERVATION_STAT, intervalMilliseconds), 24},
      {"epochs", offsetof(PQX_OBSERVATION_STAT, epochs), 28},
      {"presence", offsetof(PQX_OBSERVATION_STAT, presence), 32},
      {"countP1", offsetof(PQX_OBSERVATION_STAT, countP1), 36},
      {"countC1", offsetof(PQX_OBSERVATION_STAT, countC1), 40},
      {"countC2", offsetof(PQX_OBSERVATION_STAT, countC2), 44},
      {"countL1", offsetof(PQX_OBSERVATION_STAT, countL1), 48},
      {"countS1", offsetof(PQX_OBSERVATION_STAT, countS1), 52},
      {"countD1", offsetof(PQX_OBSERVATION_STAT, countD1), 56},
      {"countP2", offsetof(PQX_OBSERVATION_STAT, countP2), 60},
      {"countL2", offsetof(PQX_OBSERVATION_STAT, countL2), 64},
      {"countD2", offsetof(PQX_OBSERVATION_STAT, countD2), 68},
      {"countS2", offsetof(PQX_OBSERVATION_STAT, countS2), 72},
      {"lossOfLockL1", offsetof(PQX_OBSERVATION_STAT, lossOfLockL1), 76},
      {"lossOfLockL2", offsetof(PQX_OBSERVATION_STAT, lossOfLockL2), 80},
      {"hasL1", offsetof(PQX_OBSERVATION_STAT, hasL1), 84},
      {"hasL2", offsetof(PQX_OBSERVATION_STAT, hasL2), 85},
      {"hasP2", offsetof(PQX_OBSERVATION_STAT, hasP2), 86},
  };
  for (const Field& field : fields) EXPECT_EQ(field.offset, field.expected) << field.name;
  EXPECT_EQ(sizeof(PQX_OBSERVATION_STAT), 87u);
}

// 33 records of 87 bytes make 2871. Record 32 starts at 32 * 87 = 2784 only if sv stands at offset
// 0, so the second check also rules out a header before the array. With 33 records, satellites 1
// to 32 can index the array directly.
TEST(PqxLayout, SatelliteStatisticsAreThirtyThreeRecordsBackToBack) {
  EXPECT_EQ(sizeof(PQX_OBSERVATION_SVSTAT), 2871u);
  EXPECT_EQ(offsetof(PQX_OBSERVATION_SVSTAT, sv) + 32 * sizeof(PQX_OBSERVATION_STAT), 2784u);
}

// Three single bytes come first, so the doubles start at offset 3. The step from 35 to 39 shows
// that rateOfRightAscension is a four-byte float among eight-byte doubles.
TEST(PqxLayout, AlmanacFieldsStandAtTheirOffsets) {
  const std::size_t offsets[] = {
      offsetof(PQX_ALMANACHEPHEMERIS, satellite),       offsetof(PQX_ALMANACHEPHEMERIS, health),
      offsetof(PQX_ALMANACHEPHEMERIS, unused),          offsetof(PQX_ALMANACHEPHEMERIS, meanAnomaly),
      offsetof(PQX_ALMANACHEPHEMERIS, eccentricity),    offsetof(PQX_ALMANACHEPHEMERIS, sqrtA),
      offsetof(PQX_ALMANACHEPHEMERIS, longitudeOfNode), offsetof(PQX_ALMANACHEPHEMERIS, rateOfRightAscension),
      offsetof(PQX_ALMANACHEPHEMERIS, inclination),     offsetof(PQX_ALMANACHEPHEMERIS, argumentOfPerigee),
      offsetof(PQX_ALMANACHEPHEMERIS, referenceMjd),    offsetof(PQX_ALMANACHEPHEMERIS, af0),
      offsetof(PQX_ALMANACHEPHEMERIS, af1)};
  const std::size_t expected[] = {0, 1, 2, 3, 11, 19, 27, 35, 39, 47, 55, 63, 67};
  // Both arrays must keep the same order and length, as they are paired by index alone. The index
  // is printed on failure: 7, for example, is rateOfRightAscension.
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(offsets[i], expected[i]) << i;
  EXPECT_EQ(sizeof(PQX_ALMANACHEPHEMERIS), 71u);
}

// Covers the epoch header and both forms of satellite entry. The compact form leaves out the P
// code on L1 and the Doppler values, which shrinks an entry from 78 to 38 bytes; code that steps
// through the satellites must use the size of the form in use.
TEST(PqxLayout, EpochAndItsSatelliteEntriesStandAtTheirOffsets) {
  const Field fields[] = {
      {"epoch.mjd", offsetof(PQX_EPOCH, mjd), 0},
      {"epoch.dayFraction", offsetof(PQX_EPOCH, dayFraction), 4},
      {"epoch.count", offsetof(PQX_EPOCH, count), 12},
      {"epoch.flags", offsetof(PQX_EPOCH, flags), 16},
      {"epoch.kind", offsetof(PQX_EPOCH, kind), 18},
      {"epoch.satellites", offsetof(PQX_EPOCH, satellites), 22},
      {"sv.satellite", offsetof(PQX_EPOCH_SV, satellite), 0},
      {"sv.flags", offsetof(PQX_EPOCH_SV, flags), 1},
      {"sv.l2Flags", offsetof(PQX_EPOCH_SV, l2Flags), 3},
      {"sv.l1PCode", offsetof(PQX_EPOCH_SV, l1PCode), 4},
      {"sv.l1CACode", offsetof(PQX_EPOCH_SV, l1CACode), 12},
      {"sv.unused", offsetof(PQX_EPOCH_SV, unused), 20},
      {"sv.l1Phase", offsetof(PQX_EPOCH_SV, l1Phase), 28},
      {"sv.l1DopplerP", offsetof(PQX_EPOCH_SV, l1DopplerP), 36},
      {"sv.l1DopplerCA", offsetof(PQX_EPOCH_SV, l1DopplerCA), 44},
      {"sv.l1Strength", offsetof(PQX_EPOCH_SV, l1Strength), 52},
      {"sv.l2Code", offsetof(PQX_EPOCH_SV, l2Code), 53},
      {"sv.l2Phase", offsetof(PQX_EPOCH_SV, l2Phase), 61},
      {"sv.l2Doppler", offsetof(PQX_EPOCH_SV, l2Doppler), 69},
      {"sv.l2Strength", offsetof(PQX_EPOCH_SV, l2Strength), 77},
      {"compact.satellite", offsetof(PQX_EPOCH_SV_COMPACT, satellite), 0},
      {"compact.flags", offsetof(PQX_EPOCH_SV_COMPACT, flags), 1},
      {"compact.l2Flags", offsetof(PQX_EPOCH_SV_COMPACT, l2Flags), 3},
      {"compact.l1CACode", offsetof(PQX_EPOCH_SV_COMPACT, l1CACode), 4},
      {"compact.l1Phase", offsetof(PQX_EPOCH_SV_COMPACT, l1Phase), 12},
      {"compact.l1Strength", offsetof(PQX_EPOCH_SV_COMPACT, l1Strength), 20},
      {"compact.l2Code", offsetof(PQX_EPOCH_SV_COMPACT, l2Code), 21},
      {"compact.l2Phase", offsetof(PQX_EPOCH_SV_COMPACT, l2Phase), 29},
      {"compact.l2Strength", offsetof(PQX_EPOCH_SV_COMPACT, l2Strength), 37},
  };
  for (const Field& field : fields) EXPECT_EQ(field.offset, field.expected) << field.name;
  EXPECT_EQ(sizeof(PQX_EPOCH), 22u + 54u * 78u) << "an entry for each of the 54 channels of a newer record";
  // 22 header bytes and 12 * 78 entry bytes give 958.
  EXPECT_EQ(offsetof(PQX_EPOCH, satellites) + 12 * sizeof(PQX_EPOCH_SV), kPqxClassicEpochSize)
      << "the first 12 full entries stand where the 958-byte epoch has them";
  EXPECT_EQ(sizeof(PQX_EPOCH_SV), 78u);
  EXPECT_EQ(sizeof(PQX_EPOCH_SV_COMPACT), 38u);
  EXPECT_EQ(kPqxMaxSatelliteEntries * sizeof(PQX_EPOCH_SV), sizeof(PQX_EPOCH::satellites));
  // 24 compact entries need 912 bytes, well inside the 4212 bytes of the satellites array.
  EXPECT_LE(24 * sizeof(PQX_EPOCH_SV_COMPACT), sizeof(PQX_EPOCH::satellites));
}
