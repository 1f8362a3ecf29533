#include "maker/stqc100/PqxTypes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

TEST(PqxLayout, ObservationStatFieldsStandAtTheirOffsets) {
  struct Field {
    const char* name;
    std::size_t offset;
    std::size_t expected;
  };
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

TEST(PqxLayout, SatelliteStatisticsAreThirtyThreeRecordsBackToBack) {
  EXPECT_EQ(sizeof(PQX_OBSERVATION_SVSTAT), 2871u);
  EXPECT_EQ(offsetof(PQX_OBSERVATION_SVSTAT, sv) + 32 * sizeof(PQX_OBSERVATION_STAT), 2784u);
}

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
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(offsets[i], expected[i]) << i;
  EXPECT_EQ(sizeof(PQX_ALMANACHEPHEMERIS), 71u);
}
