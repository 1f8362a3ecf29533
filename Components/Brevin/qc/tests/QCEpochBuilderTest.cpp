// Raw observation records of both generations as engine epochs: entries per satellite, flags,
// values, and epochs with more satellites than the engine's classic 12 entries.

#include "Components/Brevin/qc/QCEpochBuilder.h"
#include "Components/Brevin/raw/ConverterUtil.h"
#include "maker/stqc100/StrivoQC.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One channel of an older full record, preset to a plain L1 measurement so that a test names just
// the fields it changes. The default phase is 1000 + 0x8000 / 65536 = 1000.5 cycles, and a
// codeMinusCarrier of 64 stands for 64 / 32 = 2.0 cycles.
struct OlderChannel {
  int prn = 1;
  bool l2 = false;
  std::uint16_t extra = 0x80 | 0x400;  // measurement present, tracked without interruption
  std::uint32_t whole = 1000;
  std::uint16_t fraction = 0x8000;
  std::int16_t codeMinusCarrier = 64;
  std::int32_t doppler = 0;
};

// Puts the header and the channels at their byte offsets in the record. 432000000 ms is exactly
// five days into week 2138, so the epoch falls on MJD 59215 at midnight, the date the value test
// expects.
NavraC::_OBSERVATION_FULL olderFull(const std::vector<OlderChannel>& channels, std::uint8_t epochFlags = 0) {
  NavraC::_OBSERVATION_FULL r;
  r.putU16(5, 2138);
  r.putU32(7, 432000000);
  r.putU8(11, epochFlags);
  r.putU8(12, static_cast<std::uint8_t>(channels.size()));
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const OlderChannel& c = channels[i];
    const std::size_t at = r.channel(i);
    // The top five bits hold the satellite number less one, which lets 32 fit: 31 << 11 is 0xF800.
    // Satellite 5 on L2 with the default bits becomes 0x2000 | 0x40 | 0x480 = 0x24C0.
    r.putU16(at, static_cast<std::uint16_t>(((c.prn - 1) << 11) | (c.l2 ? 0x40 : 0) | c.extra));
    r.putU8(at + 2, 0x5A);
    r.putU32(at + 3, c.whole);
    r.putU16(at + 7, c.fraction);
    r.putU16(at + 9, static_cast<std::uint16_t>(c.codeMinusCarrier));
    r.putU32(at + 11, static_cast<std::uint32_t>(c.doppler));
  }
  return r;
}

std::unique_ptr<PQX_EPOCH> epochOf(const NavraC::_OBSERVATION_FULL& record) {
  auto epoch = std::make_unique<PQX_EPOCH>();
  qcepoch::FromOlderFull(record, *epoch);
  return epoch;
}

}  // namespace

// A channel joins the entry just before it when both have the same satellite; older entries are
// not searched. The order 5, 9, 5 therefore gives three entries, with satellite 5 twice.
TEST(QCEpochBuilder, ConsecutiveChannelsOfOneSatelliteFillOneEntry) {
  const struct {
    std::vector<OlderChannel> channels;
    std::vector<int> satellites;
  } cases[] = {
      {{{.prn = 5}, {.prn = 5, .l2 = true}, {.prn = 9}, {.prn = 9, .l2 = true}}, {5, 9}},
      {{{.prn = 5}, {.prn = 9}, {.prn = 5, .l2 = true}}, {5, 9, 5}},
      {{{.prn = 32}}, {32}},
  };
  for (const auto& c : cases) {
    const auto epoch = epochOf(olderFull(c.channels));
    // Unary plus yields a temporary of promoted type, so the assertion binds no reference to the
    // field itself and a byte prints as a number.
    ASSERT_EQ(+epoch->count, c.satellites.size());
    EXPECT_EQ(+epoch->flags & 0x400, 0x400);
    for (std::size_t i = 0; i < c.satellites.size(); ++i)
      EXPECT_EQ(qcepoch::FullEntry(*epoch, i).satellite + 0, c.satellites[i]) << i;
  }
}

TEST(QCEpochBuilder, OlderFullChannelValuesAndFlags) {
  // The two channels of satellite 7 merge into entry 0 as its L1 and L2 halves, and satellite 8
  // becomes entry 1. The L2 channel leaves out 0x400, which is why kPqxL2LossOfLock is expected.
  const auto epoch = epochOf(olderFull({{.prn = 7, .extra = 0x80 | 0x400 | 0x10 | 0x100, .doppler = 2048},
                                        {.prn = 7, .l2 = true, .extra = 0x80 | 0x10, .doppler = -1024},
                                        {.prn = 8, .extra = 0x80 | 0x20 | 0x200 | 0x400}},
                                       0x01 | 0x02 | 0x10));
  EXPECT_EQ(+epoch->kind, 1u);
  EXPECT_EQ(+epoch->flags, 0x400 | 0x02) << "only the copied bits 0x02 0x04 0x08 0x20 0x40";
  EXPECT_EQ(+epoch->mjd, 59215);
  EXPECT_DOUBLE_EQ(+epoch->dayFraction, 0.0);
  const PQX_EPOCH_SV a = qcepoch::FullEntry(*epoch, 0);
  const double phase = 1000.5;
  EXPECT_EQ(+a.flags, kPqxL1Data | kPqxL1Strength | kPqxL1Phase | kPqxL1CACode | kPqxDopplerCA | kPqxAntiSpoofing |
                         kPqxL2Data | kPqxL2Strength | kPqxL2LossOfLock | kPqxL2Doppler);
  EXPECT_EQ(+a.l2Flags, 0x03);
  EXPECT_DOUBLE_EQ(+a.l1Phase, phase);
  // Code is rebuilt from the phase: (64 / 32 + 1000.5) cycles times the wavelength. Doppler is
  // divided by 1024, so 2048 reads 2.0 and -1024 reads -1.0.
  EXPECT_DOUBLE_EQ(+a.l1CACode, (2.0 + phase) * kL1WaveLength);
  EXPECT_DOUBLE_EQ(+a.l1DopplerCA, 2.0);
  EXPECT_DOUBLE_EQ(+a.l2Phase, phase);
  EXPECT_DOUBLE_EQ(+a.l2Code, (2.0 + phase) * kL2WaveLength);
  EXPECT_DOUBLE_EQ(+a.l2Doppler, -1.0);
  EXPECT_EQ(+a.l1Strength, 0x5A);
  const PQX_EPOCH_SV b = qcepoch::FullEntry(*epoch, 1);
  // With 0x20 in place of 0x10 the code lands in l1PCode instead of l1CACode, and a Doppler of
  // zero sets no Doppler flag.
  EXPECT_EQ(+b.flags, kPqxL1Data | kPqxL1Strength | kPqxL1Phase | kPqxL1PCode | kPqxL1Wavelength);
  EXPECT_DOUBLE_EQ(+b.l1PCode, (2.0 + phase) * kL1WaveLength);
}

TEST(QCEpochBuilder, AChannelWithoutMeasurementStillStartsItsEntry) {
  const auto epoch = epochOf(olderFull({{.prn = 3, .extra = 0x400}, {.prn = 4}}));
  ASSERT_EQ(+epoch->count, 2u);
  // The channel still carries a phase of 1000.5, but without 0x80 none of it is taken over. The
  // entry keeps its satellite number with zero flags and values.
  const PQX_EPOCH_SV empty = qcepoch::FullEntry(*epoch, 0);
  EXPECT_EQ(+empty.satellite, 3);
  EXPECT_EQ(+empty.flags, 0);
  EXPECT_EQ(+empty.l1Phase, 0.0);
}

// Thirteen satellites in one epoch: the first twelve stand where the classic epoch has them,
// the thirteenth behind them, and the engine counts all of them.
TEST(QCEpochBuilder, ThirteenSatellitesInOneEpochAllReachTheEngine) {
  std::vector<OlderChannel> channels;
  for (int prn = 1; prn <= 13; ++prn) channels.push_back({.prn = prn});
  const auto epoch = epochOf(olderFull(channels));
  ASSERT_EQ(+epoch->count, 13u);
  EXPECT_EQ(qcepoch::FullEntry(*epoch, 11).satellite + 0, 12);
  // The index counts bytes: it skips twelve whole entries and lands on the satellite number that
  // opens the thirteenth.
  EXPECT_EQ(+epoch->satellites[12 * sizeof(PQX_EPOCH_SV)], 13) << "right after the first twelve";

  CPqxIPtrSmart engine = StrivoQC_GetIStrivoQC();
  const double station[3] = {3907225.9699, 300273.2879, 5015485.8680};
  // The period starts and ends at the same instant, so this one epoch fills it. The epoch and the
  // two empty orbit lists go in before ComputePeriod, and the statistics are read after it.
  ASSERT_EQ(engine->BeginPeriod("StrivoQC.pqx", 0x2 | 0x10, station, 0.0, 5, 2138, 432000000, 2138, 432000000), 0);
  ASSERT_EQ(engine->AddEpoch(epoch.get()), 0);
  const PQX_EPHEMERIS_LIST none;
  const PQX_ALMANAC_LIST noAlmanacs;
  engine->SetEphemerides(&none);
  engine->SetAlmanacs(&noAlmanacs);
  ASSERT_EQ(engine->ComputePeriod(), 0);
  auto actual = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  PQX_OBSERVATION_STAT all{};
  ASSERT_EQ(engine->GetActualObservationStat(actual.get(), &all), 0);
  // sv is indexed by the satellite number itself, from 1, not by position in the epoch.
  for (int prn = 1; prn <= 13; ++prn) EXPECT_EQ(+actual->sv[prn].countL1, 1u) << prn;
  EXPECT_EQ(+all.countL1, 13u);
  EXPECT_DOUBLE_EQ(engine->GetMeanSvCount(), 13.0);
  engine->EndPeriod();
}

TEST(QCEpochBuilder, NewerChannelsDopplerSentinelAndOtherSystems) {
  NavraG::_OBSERVATION r;
  r.putU16(5, 2138);
  r.putU32(7, 432030000);
  r.putU8(13, 0x01);
  r.putU8(14, 0x20 | 0x04 | 0x40);
  r.putU8(16, 3);
  // Satellite 11 has an L1 and an L2 channel (0x40); bit 16 puts the third channel in another
  // system. Here the satellite number is stored as it is, not less one.
  const struct {
    std::uint32_t flags;
    int prn;
    std::uint32_t doppler;
  } channels[] = {{0x80 | 0x400, 11, 0x80000001}, {0x80 | 0x400 | 0x40, 11, 4096}, {0x80 | (1u << 16), 12, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t at = r.channel(i);
    r.putU32(at, channels[i].flags);
    r.putU8(at + 4, static_cast<std::uint8_t>(channels[i].prn));
    r.putU8(at + 9, 0xE0);
    r.putU32(at + 11, 500);
    r.putU32(at + 19, channels[i].doppler);
  }
  auto epoch = std::make_unique<PQX_EPOCH>();
  qcepoch::FromNewer(r, *epoch);
  EXPECT_EQ(+epoch->kind, 2u);
  // 0x2 is set in neither header byte 13 nor byte 14, so the newer flags are translated, not
  // copied bit for bit like the older ones.
  EXPECT_EQ(+epoch->flags, 0x400 | 0x2 | 0x4);
  ASSERT_EQ(+epoch->count, 1u) << "the channel of another system is left out";
  const PQX_EPOCH_SV e = qcepoch::FullEntry(*epoch, 0);
  EXPECT_EQ(+e.satellite, 11);
  // Read as a plain signed number the mark would pass for a Doppler of about -2.1 million, so it
  // has to be recognised before scaling.
  EXPECT_EQ(+e.flags & (kPqxDopplerCA | kPqxDopplerP), 0) << "0x80000001 is no Doppler";
  EXPECT_EQ(+e.flags & kPqxL2Doppler, kPqxL2Doppler);
  EXPECT_DOUBLE_EQ(+e.l2Doppler, 4.0);
  // The strength is the top three bits of its byte: 0xE0 >> 5 = 7.
  EXPECT_EQ(+e.l1Strength, 7);
}

TEST(QCEpochBuilder, CompactChannelWithoutCACodeGivesPhaseOnly) {
  NavraC::_OBSERVATION_COMP r;
  r.putU16(5, 2138);
  r.putU32(7, 432000000);
  r.putU8(12, 2);
  // A compact channel can carry both frequencies, so one channel makes one entry; the first has L1
  // and L2, the second L1 alone.
  const std::uint16_t flags[] = {static_cast<std::uint16_t>((4 << 11) | 0x01 | 0x04 | 0x200 | 0x10 | 0x80),
                                 static_cast<std::uint16_t>((5 << 11) | 0x01 | 0x08)};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t at = r.channel(i);
    r.putU16(at, flags[i]);
    r.putU16(at + 3, 2);
    r.putU32(at + 5, 4096);
    r.putU16(at + 9, 32);
    r.putU32(at + 12, 8192);
    r.putU16(at + 16, 64);
  }
  auto epoch = std::make_unique<PQX_EPOCH>();
  qcepoch::FromOlderCompact(r, *epoch);
  EXPECT_EQ(+epoch->flags, 0x300);
  ASSERT_EQ(+epoch->count, 2u);
  const PQX_EPOCH_SV_COMPACT a = qcepoch::CompactEntry(*epoch, 0);
  EXPECT_EQ(+a.satellite, 5);
  EXPECT_EQ(+a.flags, kPqxL1Data | kPqxL1Strength | kPqxL1Phase | kPqxL2Data | kPqxL2Strength | kPqxL2Wavelength |
                         kPqxL2LossOfLock);
  // The word 2 is shared by both frequencies and counts steps of 2541 L1 or 1980 L2 cycles, in the
  // 77:60 ratio of the carriers. The remainder is in 1/4096 cycle, so L1 is 5082 + 4096 / 4096 =
  // 5083 and L2 is 3960 + 8192 / 4096 = 3962.
  EXPECT_DOUBLE_EQ(+a.l1Phase, 2 * 2541 + 1.0);
  EXPECT_EQ(+a.l1CACode, 0.0);
  EXPECT_DOUBLE_EQ(+a.l2Phase, 2 * 1980 + 2.0);
  EXPECT_DOUBLE_EQ(+a.l2Code, (2.0 + 2 * 1980 + 2.0) * kL2WaveLength);
  const PQX_EPOCH_SV_COMPACT b = qcepoch::CompactEntry(*epoch, 1);
  EXPECT_EQ(+b.flags, kPqxL1Data | kPqxL1Strength | kPqxL1Phase | kPqxL1Wavelength | kPqxL1LossOfLock | kPqxL1CACode);
  EXPECT_DOUBLE_EQ(+b.l1CACode, (1.0 + 2 * 2541 + 1.0) * kL1WaveLength);
}
