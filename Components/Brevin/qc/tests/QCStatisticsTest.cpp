/*
 * Checks how quality-control statistics and navigation lists accumulate, save and load. Helpers
 * build records whose values follow from their byte offsets, and a stub engine supplies the epoch
 * figures, so expected numbers can be worked out by hand. The block tests merge and size single
 * records and status lists; the accumulation tests feed four observation pairs and two status
 * lists through Accumulate and compare the saved bytes. The load tests then damage such bytes and
 * require an error naming the block and an unchanged target. The list tests cover ephemerides and
 * almanacs, whose Load appends to what is already held.
 */
#include "Components/Brevin/qc/QCAccumulatedStatistics.h"
#include "Components/Brevin/qc/QCNavigationLists.h"
#include "Components/Brevin/qc/QCStatBlocks.h"

#include "Components/Basics/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers the three epoch figures; nothing else is asked of it by the statistics.
class FiguresEngine : public IStrivoQC {
 public:
  FiguresEngine(double mean, std::uint32_t five, std::uint32_t expectedFive)
      : mean_(mean), five_(five), expectedFive_(expectedFive) {}
  std::int32_t BeginPeriod(const char*, std::uint32_t, const double*, double, std::int32_t, std::uint32_t,
                           std::uint32_t, std::uint32_t, std::uint32_t) override { return 0; }
  std::int32_t Reserved1() override { return 0; }
  std::int32_t SetEphemerides(const PQX_EPHEMERIS_LIST*) override { return 0; }
  std::int32_t Reserved3() override { return 0; }
  std::int32_t SetAlmanacs(const PQX_ALMANAC_LIST*) override { return 0; }
  std::int32_t AddEpoch(const PQX_EPOCH*) override { return 0; }
  std::int32_t Reserved6() override { return 0; }
  std::int32_t ComputePeriod() override { return 0; }
  // The tests hand observation results to Accumulate as ready-made pairs, so the getters leave
  // their output arguments unwritten and only return 0.
  std::int32_t GetActualObservationStat(PQX_OBSERVATION_SVSTAT*, PQX_OBSERVATION_STAT*) override { return 0; }
  std::int32_t GetAdditionalObservationStat(PQX_OBSERVATION_SVSTAT*, PQX_OBSERVATION_STAT*) override { return 0; }
  std::int32_t GetExpectedObservationStat(PQX_OBSERVATION_SVSTAT*, PQX_OBSERVATION_STAT*, PQX_OBSERVATION_SVSTAT*,
                                          PQX_OBSERVATION_STAT*) override { return 0; }
  std::int32_t GetTrackingStatus(PQX_STATUS_LIST*) override { return 0; }
  std::int32_t GetEphemerisStatus(PQX_STATUS_LIST*) override { return 0; }
  std::uint32_t GetEpochsWithFiveSvs() override { return five_; }
  std::uint32_t GetExpectedEpochsWithFiveSvs() override { return expectedFive_; }
  double GetMeanSvCount() override { return mean_; }
  std::int32_t EndPeriod() override { return 0; }

 private:
  double mean_;
  std::uint32_t five_;
  std::uint32_t expectedFive_;
};

// Gives the 32-bit field at byte offset k the value base + k, so a wrong offset or a swapped field
// shows up as a wrong number. With base 1000, countL1 at offset 48 reads 1048. The three has bytes
// lie behind these 84 bytes and are set separately, to values that differ from one another.
PQX_OBSERVATION_STAT statRecord(std::uint32_t base) {
  PQX_OBSERVATION_STAT stat{};
  std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(&stat);
  for (std::size_t at = 0; at < 84; at += 4) basics::le::putU32(bytes + at, base + static_cast<std::uint32_t>(at));
  stat.hasL1 = 1;
  stat.hasL2 = 2;
  stat.hasP2 = 3;
  return stat;
}

// A pair whose actual epochs field is epochs and interval is intervalMs.
QCObservationPair pairWith(std::uint32_t epochs, std::uint32_t intervalMs) {
  QCObservationPair pair;
  pair.all.epochs = epochs;
  pair.all.intervalMilliseconds = intervalMs;
  return pair;
}

// Status periods are measured in days, so this is one second in their unit.
constexpr double kSecond = 1.0 / 86400.0;

// The buffer is exactly GetSize() long and prefilled with 0xEE, so a byte that Save does not write
// cannot pass for a written zero.
template <typename Saveable>
std::vector<std::uint8_t> savedBytes(const Saveable& object) {
  std::vector<std::uint8_t> bytes(object.GetSize(), 0xEE);
  EXPECT_TRUE(object.Save(bytes.data()));
  return bytes;
}

// Common input of the accumulation and load tests. The four pairs have different epoch counts
// (120, 3, 4, 5), so mixing up two arguments changes a result. The tracking list holds satellite 7
// with one period and satellite 12 with two; the missing-ephemeris list holds satellite 3 with
// one. The load tests calculate their byte offsets from these counts, so a changed period here
// moves those offsets.
QCAccumulatedStatistics filledStatistics() {
  QCAccumulatedStatistics statistics;
  FiguresEngine engine(7.5, 100, 110);
  QCObservationPair actual = pairWith(120, 30000);
  actual.perSatellite.sv[7] = statRecord(1000);
  statistics.Accumulate(engine, actual, pairWith(3, 30000), pairWith(4, 30000), pairWith(5, 30000),
                        {{7, {{1, 60000.0, 60000.5}}}, {12, {{1, 60000.1, 60000.2}, {1, 60000.3, 60000.4}}}},
                        {{3, {{2, 60000.0, 60001.0}}}});
  return statistics;
}

}  // namespace

// Merging into an all-zero record must reproduce the newer record completely, has bytes included.
// A second merge keeps the first triple (100, 104, 108), replaces the last triple and the interval
// with the newer values, and adds the counters: epochs at offset 28 become 128 + 5028.
TEST(QCStatBlocks, FirstContributionTripleComesOnlyFromTheFirstRecord) {
  PQX_OBSERVATION_STAT accumulated{};
  const PQX_OBSERVATION_STAT first = statRecord(100);
  qcstat::Merge(accumulated, first);
  EXPECT_EQ(std::memcmp(&accumulated, &first, sizeof first), 0);

  PQX_OBSERVATION_STAT second = statRecord(5000);
  second.hasL2 = 0;
  qcstat::Merge(accumulated, second);
  EXPECT_EQ(+accumulated.firstWeek, 100u);
  EXPECT_EQ(+accumulated.firstMilliseconds, 104u);
  EXPECT_EQ(+accumulated.firstMask, 108u);
  EXPECT_EQ(+accumulated.lastWeek, 5012u);
  EXPECT_EQ(+accumulated.lastMilliseconds, 5016u);
  EXPECT_EQ(+accumulated.lastMask, 5020u);
  EXPECT_EQ(+accumulated.intervalMilliseconds, 5024u);
  EXPECT_EQ(+accumulated.epochs, 128u + 5028u);
  EXPECT_EQ(+accumulated.countC1, 140u + 5040u);
  EXPECT_EQ(+accumulated.lossOfLockL2, 180u + 5080u);
  EXPECT_EQ(+accumulated.hasL2, 2) << "a zero byte 85 leaves the accumulated byte";
  // A nonzero byte replaces the accumulated one; it is neither added nor kept at the larger value
  // by accident of the earlier 2, since 2 + 9 would give 11.
  second.hasL2 = 9;
  qcstat::Merge(accumulated, second);
  EXPECT_EQ(+accumulated.hasL2, 9);
}

// Index 0 and index 32 are the two ends of the array, so a loop that starts at 1 or stops early
// fails here. Two merges of the same block give 4 + 4 and 6 + 6, while the untouched entry 16
// stays zero.
TEST(QCStatBlocks, SatelliteStatisticsMergeEntryByEntry) {
  auto accumulated = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  auto newer = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  newer->sv[0].countL1 = 4;
  newer->sv[32].countL1 = 6;
  qcstat::Merge(*accumulated, *newer);
  qcstat::Merge(*accumulated, *newer);
  EXPECT_EQ(+accumulated->sv[0].countL1, 8u);
  EXPECT_EQ(+accumulated->sv[32].countL1, 12u);
  EXPECT_EQ(+accumulated->sv[16].countL1, 0u);
}

// The permitted gap comes from the actual pair's interval, here 1000 ms, the only pair given one.
// A start 1.0 s after the previous end joins, 1.1 s makes a second period, and a start 5 s before
// the end overlaps and joins. The small extra tolerance matters because times near day 60000 carry
// rounding from the day fraction, so an exact comparison could split adjoining periods.
TEST(QCStatBlocks, StatusPeriodsJoinWithinOneIntervalAndATenthOfAMillisecond) {
  struct Case {
    double startAfterEnd;  // seconds
    std::size_t periods;
  };
  for (const Case& c : {Case{1.0, 1}, Case{1.1, 2}, Case{-5.0, 1}}) {
    QCAccumulatedStatistics statistics;
    FiguresEngine engine(0, 0, 0);
    statistics.Accumulate(engine, pairWith(10, 1000), {}, {}, {}, {{7, {{1, 60000.0, 60000.5}}}}, {});
    const double start = 60000.5 + c.startAfterEnd * kSecond;
    statistics.Accumulate(engine, pairWith(10, 1000), {}, {}, {}, {{7, {{1, start, 60000.75}}}}, {});
    ASSERT_EQ(statistics.tracking.size(), 1u);
    ASSERT_EQ(statistics.tracking[0].periods.size(), c.periods) << c.startAfterEnd;
    // Joined or not, the last period must end where the newer one ends.
    EXPECT_EQ(statistics.tracking[0].periods.back().end, 60000.75);
  }
}

// The second period starts exactly at the end of the first, well within the permitted second, so
// only the differing kind (1 against 2) keeps them apart.
TEST(QCStatBlocks, StatusPeriodsOfAnotherKindDoNotJoin) {
  PQX_STATUS_LIST list{{7, {{1, 60000.0, 60000.5}}}};
  qcstat::Merge(list, {{7, {{2, 60000.5, 60000.6}}}}, kSecond);
  EXPECT_EQ(list[0].periods.size(), 2u);
}

// The incoming list is deliberately out of order. Satellites 12, 5 and 1 must be inserted at their
// sorted places, 7 has no periods and must not appear, and 9 exists already, so its period is
// added to the existing element, which ends up at index 3.
TEST(QCStatBlocks, NewSatellitesAreInsertedInNumberOrderAndEmptyOnesSkipped) {
  PQX_STATUS_LIST list{{3, {{1, 1, 2}}}, {9, {{1, 1, 2}}}};
  qcstat::Merge(list, {{12, {{1, 3, 4}}}, {5, {{1, 3, 4}}}, {1, {{1, 3, 4}}}, {7, {}}, {9, {{2, 3, 4}}}}, 0.0);
  std::vector<int> order;
  for (const PQX_STATUS_SV& element : list) order.push_back(element.satellite);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 9, 12}));
  EXPECT_EQ(list[3].periods.size(), 2u);
}

// A single record takes a 4-byte version and 87 data bytes, 91 in all; the satellite block takes
// one version and 33 such records, 4 + 33 * 87 = 2875. A status list has an 8-byte head, 5 bytes
// per satellite and 20 per period, so two periods on one satellite and none on the other give 8 +
// 5 + 40 + 5 = 58. A satellite without periods still takes its 5 bytes when saved, although Merge
// skips it.
TEST(QCStatBlocks, BlockSizes) {
  std::vector<std::uint8_t> bytes(4000);
  EXPECT_EQ(qcstat::Save(bytes.data(), PQX_OBSERVATION_STAT{}), 91u);
  auto sv = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  EXPECT_EQ(qcstat::Save(bytes.data(), *sv), 2875u);
  EXPECT_EQ(qcstat::Save(bytes.data(), PQX_STATUS_LIST{}), 8u);
  EXPECT_EQ(qcstat::StatusListSize({}), 8u);
  const PQX_STATUS_LIST list{{4, {{1, 2, 3}, {1, 4, 5}}}, {6, {}}};
  EXPECT_EQ(qcstat::StatusListSize(list), 8u + 5 + 40 + 5);
  EXPECT_EQ(qcstat::Save(bytes.data(), list), qcstat::StatusListSize(list));
  EXPECT_EQ(QCAccumulatedStatistics().GetSize(), 20u + 4 * (91 + 2875) + 8 + 8);
  EXPECT_EQ(QCEphemerisList().GetSize(), 8u);
  EXPECT_EQ(QCAlmanacList().GetSize(), 8u);
}

// The newer mean is weighted by the epochs of the pair passed in, the accumulated mean by
// actual.all.epochs. Without epochs on either side the mean stays 0 instead of dividing by zero,
// yet the five-satellite counts are still added: 1 + 1 + 3 and 2 + 2 + 4.
TEST(QCAccumulatedStatistics, MeanIsWeightedByEpochsAndZeroWithoutEpochs) {
  QCAccumulatedStatistics statistics;
  statistics.AddEpochFigures(6.0, 1, 2, pairWith(0, 1000).all);
  EXPECT_EQ(statistics.meanSvCount, 0.0);
  statistics.AddEpochFigures(6.0, 1, 2, pairWith(10, 1000).all);
  // AddEpochFigures does not update the actual pair, so the test sets the weight of the earlier
  // figures itself. The next call then gives (10 * 6 + 30 * 9) / 40 = 8.25. The field must still
  // hold the earlier epochs at that moment; merging the new pair first would count its epochs
  // twice.
  statistics.actual.all.epochs = 10;
  statistics.AddEpochFigures(9.0, 3, 4, pairWith(30, 1000).all);
  EXPECT_DOUBLE_EQ(statistics.meanSvCount, 8.25);
  EXPECT_EQ(statistics.epochsWithFiveSvs, 5u);
  EXPECT_EQ(statistics.expectedEpochsWithFiveSvs, 8u);
}

// A second accumulation on top of the filled object: the mean becomes (900 + 380) / 160 = 8, and
// the other three pairs add up separately to 4, 5 and 6. Satellite 7 keeps 1048 because the second
// pair's satellite entries are zero.
TEST(QCAccumulatedStatistics, AccumulateMergesEveryPairAndFigure) {
  QCAccumulatedStatistics statistics = filledStatistics();
  FiguresEngine engine(9.5, 1, 2);
  statistics.Accumulate(engine, pairWith(40, 30000), pairWith(1, 30000), pairWith(1, 30000), pairWith(1, 30000), {}, {});
  EXPECT_EQ(+statistics.actual.all.epochs, 160u);
  EXPECT_DOUBLE_EQ(statistics.meanSvCount, (120 * 7.5 + 40 * 9.5) / 160);
  EXPECT_EQ(statistics.epochsWithFiveSvs, 101u);
  EXPECT_EQ(statistics.expectedEpochsWithFiveSvs, 112u);
  EXPECT_EQ(+statistics.additional.all.epochs, 4u);
  EXPECT_EQ(+statistics.expectedAboveHorizon.all.epochs, 5u);
  EXPECT_EQ(+statistics.expectedAboveCutoff.all.epochs, 6u);
  EXPECT_EQ(+statistics.actual.perSatellite.sv[7].countL1, 1048u);
  EXPECT_EQ(statistics.missingEphemeris.size(), 1u);
  statistics.Clear();
  // Comparing saved bytes covers every saved field at once, so a field that Clear forgets makes
  // this fail.
  EXPECT_EQ(savedBytes(statistics), savedBytes(QCAccumulatedStatistics()));
}

// The size is the 20-byte head, four pairs of 91 + 2875, a tracking list of 8 + 25 + 45 and a
// missing-ephemeris list of 8 + 25, together 11995 bytes. Saving the loaded object again must give
// the same bytes.
TEST(QCAccumulatedStatistics, SaveAndLoadRoundTrip) {
  const QCAccumulatedStatistics statistics = filledStatistics();
  const std::vector<std::uint8_t> bytes = savedBytes(statistics);
  EXPECT_EQ(bytes.size(), 20u + 4 * (91 + 2875) + (8 + 25 + 45) + (8 + 25));
  EXPECT_EQ(basics::le::getU32(bytes.data()), 2u);
  QCAccumulatedStatistics loaded;
  std::string error;
  ASSERT_TRUE(loaded.Load(bytes.data(), bytes.size(), &error)) << error;
  EXPECT_EQ(savedBytes(loaded), bytes);
  EXPECT_EQ(loaded.tracking.size(), 2u);
  EXPECT_FALSE(loaded.Load(nullptr, bytes.size()));
  EXPECT_FALSE(statistics.Save(nullptr));
}

// Each block carries its own version, and Load must name the block that it refuses. The tracking
// list starts at 11884 and is 78 bytes long, which puts the next list's version at pairs + 78. The
// cut lengths stop one byte short of a complete head, block or entry.
TEST(QCAccumulatedStatistics, LoadRefusesALaterVersionOrACutBlockByName) {
  const std::vector<std::uint8_t> good = savedBytes(filledStatistics());
  const std::size_t pairs = 20 + 4 * (91 + 2875);
  struct Case {
    std::size_t versionAt;  // where a version 3 is written, or npos
    std::size_t length;
    const char* named;
  };
  const std::size_t none = std::string::npos;
  const Case cases[] = {
      {0, good.size(), "accumulated statistics"},
      {20, good.size(), "observation statistics"},
      {20 + 91, good.size(), "satellite observation statistics"},
      {pairs, good.size(), "tracking status list"},
      {pairs + 78, good.size(), "missing-ephemeris status list"},
      {none, 19, "accumulated statistics: block cut short"},
      {none, 20 + 90, "observation statistics: block cut short"},
      {none, 20 + 91 + 2874, "satellite observation statistics: block cut short"},
      {none, pairs + 7, "tracking status list: block cut short"},
      {none, pairs + 8 + 25 + 44, "tracking status list: block cut short"},
      {none, good.size() - 1, "missing-ephemeris status list: block cut short"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    if (c.versionAt != none) basics::le::putU32(bytes.data() + c.versionAt, 3);
    QCAccumulatedStatistics statistics;
    // A marker value: it must survive the failed Load, even when the damage lies in the last block
    // and the earlier ones were readable.
    statistics.epochsWithFiveSvs = 77;
    std::string error;
    EXPECT_FALSE(statistics.Load(bytes.data(), c.length, &error)) << c.named;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(statistics.epochsWithFiveSvs, 77u) << c.named;
  }
}

// One record counts up and the other counts down, so a mixed-up source or offset cannot give the
// expected bytes. In the newer entry, byte i comes from record byte i + 5, which holds 200 - (i +
// 5) = 195 - i.
TEST(QCNavigationLists, EphemerisEntriesFromBothRecordGenerations) {
  QrdImage older(135);
  QrdImage newer(135);
  for (std::size_t i = 0; i < 135; ++i) {
    older.putU8(i, static_cast<std::uint8_t>(i));
    newer.putU8(i, static_cast<std::uint8_t>(200 - i));
  }
  QCEphemerisList list;
  list.AppendOlder(older);
  list.AppendNewer(newer);
  ASSERT_EQ(list.entries.size(), 2u);
  const std::uint8_t* fromOlder = list.entries[0].bytes;
  const std::uint8_t* fromNewer = list.entries[1].bytes;
  // Older: record bytes 5 to 132. Newer: satellite of byte 6, status 1, record bytes 7 to 132.
  for (std::size_t i = 0; i < 128; ++i) EXPECT_EQ(fromOlder[i], 5 + i) << i;
  EXPECT_EQ(fromNewer[0], 194);
  EXPECT_EQ(fromNewer[1], 1);
  for (std::size_t i = 2; i < 128; ++i) EXPECT_EQ(fromNewer[i], 195 - i) << i;

  // Ten record bytes supply only entry bytes 0 to 4, taken from record bytes 5 to 9.
  QrdImage shortRecord(10);
  for (std::size_t i = 0; i < 10; ++i) shortRecord.putU8(i, 0x40);
  list.AppendOlder(shortRecord);
  EXPECT_EQ(list.entries[2].bytes[4], 0x40);
  EXPECT_EQ(list.entries[2].bytes[5], 0) << "bytes past a short record are zero";
}

TEST(QCNavigationLists, StoredListsRoundTripAppendAndRefuseDamage) {
  QCEphemerisList ephemerides;
  // 133 bytes is the shortest record that fills an entry, since the last byte copied is 132.
  // Record byte 5 becomes entry byte 0, so the 17 is found right after the 8-byte head.
  QrdImage record(133);
  record.putU8(5, 17);
  ephemerides.AppendOlder(record);
  ephemerides.AppendOlder(record);
  const std::vector<std::uint8_t> bytes = savedBytes(ephemerides);
  ASSERT_EQ(bytes.size(), 8u + 256);
  EXPECT_EQ(basics::le::getU32(bytes.data()), 2u);
  EXPECT_EQ(basics::le::getI32(bytes.data() + 4), 2);
  EXPECT_EQ(bytes[8], 17);

  QCEphemerisList loaded;
  // One entry is present before Load, so the count of 3 afterwards shows that the two stored
  // entries were appended, not put in its place.
  loaded.AppendOlder(QrdImage(133));
  std::size_t used = 0;
  ASSERT_TRUE(loaded.Load(bytes.data(), bytes.size(), nullptr, &used));
  EXPECT_EQ(used, bytes.size());
  ASSERT_EQ(loaded.entries.size(), 3u);
  EXPECT_EQ(loaded.entries[2].bytes[0], 17);

  QCAlmanacList almanacs;
  PQX_ALMANACHEPHEMERIS almanac{};
  almanac.satellite = 21;
  almanac.af1 = 1.5f;
  almanacs.Append(almanac);
  const std::vector<std::uint8_t> almanacBytes = savedBytes(almanacs);
  ASSERT_EQ(almanacBytes.size(), 8u + 71);
  QCAlmanacList loadedAlmanacs;
  ASSERT_TRUE(loadedAlmanacs.Load(almanacBytes.data(), almanacBytes.size()));
  ASSERT_EQ(loadedAlmanacs.entries.size(), 1u);
  EXPECT_EQ(loadedAlmanacs.entries[0].satellite, 21);
  EXPECT_EQ(+loadedAlmanacs.entries[0].af1, 1.5f);

  struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    std::size_t cut;
    const char* named;
  };
  // The damage is applied first, then cut is taken off the length. For the cut head, 15 bytes less
  // 9 leave 6, fewer than the 8 that hold version and count. A count of -1 must be refused before
  // it is used as a size.
  const Damage damages[] = {
      {"version 3", [](auto& b) { basics::le::putU32(b.data(), 3); }, 0, "ephemeris list: version 3"},
      {"cut entry", [](auto&) {}, 1, "ephemeris list: block cut short"},
      {"cut head", [](auto& b) { b.resize(8 + 7); }, 9, "ephemeris list: block cut short"},
      {"negative count", [](auto& b) { basics::le::putI32(b.data() + 4, -1); }, 0, "ephemeris list: block cut short"},
  };
  for (const Damage& d : damages) {
    std::vector<std::uint8_t> damaged = bytes;
    d.apply(damaged);
    QCEphemerisList target;
    std::string error;
    EXPECT_FALSE(target.Load(damaged.data(), damaged.size() - d.cut, &error)) << d.what;
    EXPECT_NE(error.find(d.named), std::string::npos) << d.what << ": " << error;
    EXPECT_TRUE(target.entries.empty()) << d.what;
  }
  std::string error;
  EXPECT_FALSE(loadedAlmanacs.Load(almanacBytes.data(), almanacBytes.size() - 1, &error));
  EXPECT_NE(error.find("almanac list: block cut short"), std::string::npos) << error;
  EXPECT_FALSE(loadedAlmanacs.Load(nullptr, 8));
}
