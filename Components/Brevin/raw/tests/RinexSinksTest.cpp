// The record sinks of both raw generations, record by record, against a writer that keeps
// what it is given.
#include "Components/Brevin/raw/ConverterUtil.h"
#include "Components/Brevin/raw/Qrd2Rinex.h"
#include "Components/Brevin/raw/Qrd42Rinex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

// Comparison is exact, floating point included, so expected values have to come out bit for bit as
// the sink computes them. A loss of lock and a strength of -1 stand for an observation that has
// neither.
struct Value {
  double value;
  std::int32_t lossOfLock, strength;
  bool operator==(const Value&) const = default;
};
using Epoch = std::map<std::int32_t, std::map<ObservationType, Value>>;

// Takes the place of the file writer and keeps what reaches it: channel values, event flags and
// sensor measurements. The other calls answer S_OK so that the sinks carry on as if files were
// written.
class KeepingWriter : public IRinexWrite {
 public:
  HRESULT Start(const CString&, const CString&, const CString&, int, IRinexCommentContainer*,
                IRinexCommentContainer*) override { return S_OK; }
  HRESULT End(IConvertedFiles*, int) override { return S_OK; }
  HRESULT IsExistingFile(const CString&, const CString&, const CString&, TargetFileType, int*) override { return S_OK; }
  HRESULT WriteIntermediateObservationHeader(IRinexHeader*, std::uint32_t, IGPSSite*, std::uint32_t,
                                             IObservationOptionalData*, std::uint32_t, IRinexComment*,
                                             EpochFlagType flag, std::uint32_t, std::uint32_t) override {
    eventFlags.push_back(flag);
    return S_OK;
  }
  HRESULT WriteObservationHeader(IRinexHeader*, IGPSSite*, IObservationOptionalData*) override { return S_OK; }
  HRESULT WriteObservation(IObservation* observation, IGPSSite*) override {
    Epoch epoch;
    observation->ResetChannelEnum();
    IObsChannel* channel = nullptr;
    while (observation->GetNextChannel(&channel) == S_OK && channel) {
      std::int32_t prn = 0;
      channel->get_PrnNumber(&prn);
      // The entry is made before any value is read, so a satellite without values still appears
      // with an empty map; FullChannels relies on this.
      auto& values = epoch[prn];
      // Walks the enumeration by number and keeps only the types the channel answers with S_OK, so
      // count() shows whether a value was given.
      for (int type = ObsC1; type <= ObsIE; ++type) {
        Value v{};
        if (channel->get_Values(static_cast<ObservationType>(type), &v.value, &v.lossOfLock, &v.strength) == S_OK)
          values[static_cast<ObservationType>(type)] = v;
      }
    }
    epochs.push_back(epoch);
    return S_OK;
  }
  HRESULT WriteNavigationHeader(IRinexHeader*, INavigationOptionalData*) override { return S_OK; }
  HRESULT WriteNavigation(INavigation*) override { return S_OK; }
  HRESULT WriteMeteoHeader(IRinexHeader*, IExtSensor*) override { return S_OK; }
  HRESULT WriteMeteo(IExtSensorMeas* measurement, IExtSensor*) override { return keep(measurement, meteo); }
  HRESULT WriteAuxHeader(IRinexHeader*, IExtSensor*) override { return S_OK; }
  HRESULT WriteAux(IExtSensorMeas* measurement, IExtSensor*) override { return keep(measurement, aux); }

  std::vector<Epoch> epochs;
  std::vector<EpochFlagType> eventFlags;
  std::vector<std::map<std::int32_t, double>> meteo, aux;

 private:
  static HRESULT keep(IExtSensorMeas* measurement, std::vector<std::map<std::int32_t, double>>& into) {
    std::map<std::int32_t, double> values;
    for (std::int32_t type = 0; type < 3; ++type) {
      double value = 0;
      if (measurement->get_Measurement(type, &value) == S_OK) values[type] = value;
    }
    into.push_back(values);
    return S_OK;
  }
};

// Puts a KeepingWriter under a real converter by overriding Writer, and opens some of its members
// to the tests. Record callbacks can then be called directly, without a source file.
template <typename Converter>
class Keeping : public Converter {
 public:
  Keeping() {
    // All four kinds are targets, so a test can feed any of its records without further setup. The
    // this-> is needed because the base depends on the template parameter.
    this->put_TargetFileTypes(TargetFileObservation | TargetFileMeteo | TargetFileAux | TargetFileNavigation);
  }
  IRinexWrite& Writer() override { return writer; }
  KeepingWriter writer;
  CRinexHeader& header() { return this->header_; }
  CGPSSite& site() { return this->site_; }
  CNavigationOptionalData& navigation() { return this->navigationData_; }
  CString meteoText() const { return this->meteoSensorText_; }
};
using Older = Keeping<CQrd2Rinex>;
using Newer = Keeping<CQrd42Rinex>;

constexpr std::uint16_t kWeek = 2138;

// An older compact epoch with one channel: flags, carrier-to-noise levels of L1 and L2.
NavraC::_OBSERVATION_COMP compact(std::uint32_t ms, std::uint16_t flags, std::uint8_t level = 20,
                                  std::uint8_t epochFlags = 1) {
  NavraC::_OBSERVATION_COMP r;
  r.putU16(5, kWeek);
  r.putU32(7, ms);
  r.putU8(11, epochFlags);
  r.putU8(12, 1);
  const std::size_t at = r.channel(0);
  r.putU16(at, flags);
  // The level takes the upper five bits: 20 is stored as 160 and shifted back by three when read.
  r.putU8(at + 2, static_cast<std::uint8_t>(level << 3));
  // Count 10 and fraction 2048 make the L1 phase 10 * 2541 + 0.5 cycles, and 64 / 32 makes the
  // pseudorange 2 cycles longer. L2 below shares the count, with 0.25 cycles and a difference of
  // 1.
  r.putU16(at + 3, 10);
  r.putU32(at + 5, 2048);
  r.putU16(at + 9, 64);
  r.putU8(at + 11, static_cast<std::uint8_t>(level << 3));
  r.putU32(at + 12, 1024);
  r.putU16(at + 16, 32);
  return r;
}

// An older full epoch with one channel.
NavraC::_OBSERVATION_FULL full(std::uint32_t ms, std::uint16_t flags, std::uint8_t level, std::int32_t doppler = 2048) {
  NavraC::_OBSERVATION_FULL r;
  r.putU16(5, kWeek);
  r.putU32(7, ms);
  r.putU8(11, 1);
  r.putU8(12, 1);
  const std::size_t at = r.channel(0);
  r.putU16(at, flags);
  r.putU8(at + 2, static_cast<std::uint8_t>(level << 3));
  // 1000 whole cycles and 32768 / 65536 give a phase of 1000.5. The code difference of 0 makes the
  // pseudorange equal to the phase, and 2048 / 1024 gives a Doppler of 2.
  r.putU32(at + 3, 1000);
  r.putU16(at + 7, 32768);
  r.putU16(at + 9, 0);
  r.putU32(at + 11, static_cast<std::uint32_t>(doppler));
  return r;
}

// A newer epoch with one channel of PRN 5.
NavraG::_OBSERVATION newerEpoch(std::uint32_t ms, std::uint32_t flags, std::uint8_t level, std::uint32_t doppler,
                           std::uint8_t status = 0) {
  NavraG::_OBSERVATION r;
  r.putU16(5, kWeek);
  r.putU32(7, ms);
  r.putU8(13, status);
  r.putU8(14, 0x20);
  r.putU8(16, 1);
  const std::size_t at = r.channel(0);
  r.putU32(at, flags);
  r.putU8(at + 4, 5);
  r.putU8(at + 9, level);
  // 1000 cycles and 16384 / 65536 make 1000.25. The code difference is not set here, and the tests
  // count on its being 0.
  r.putU32(at + 11, 1000);
  r.putU16(at + 15, 16384);
  r.putU32(at + 19, doppler);
  return r;
}

TEST(OlderRinexSink, CompactChannels) {
  const double l1 = 10 * 2541 + 2048 / 4096.0;
  const double l2 = 10 * 1980 + 1024 / 4096.0;
  // Bits 0x01 and 0x10 mark the L1 and L2 blocks, 0x200 and 0x400 their locks, 0x04 a missing C1
  // and 0x100 anti-spoofing. In 0x0511 the L1 lock is missing, so L1 gets 4 + 1 = 5.
  const struct {
    std::uint16_t flags;
    std::int32_t l1LossOfLock;
    bool hasC1;
  } cases[] = {
      {0x0611, 0, true},   // both blocks, both locked
      {0x0615, 0, false},  // no C/A pseudorange
      {0x0511, 5, true},   // anti-spoofing, L1 interrupted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    Older sink;
    sink.OnReadObsCompRecord(compact(1000, c.flags));
    ASSERT_EQ(sink.writer.epochs.size(), 1u);
    const auto& values = sink.writer.epochs[0].at(1);
    EXPECT_EQ(values.at(ObsL1), (Value{l1, c.l1LossOfLock, 8}));
    EXPECT_EQ(values.at(ObsL2).lossOfLock, (c.flags & 0x100) ? 4 : 0);
    EXPECT_DOUBLE_EQ(values.at(ObsL2).value, l2);
    EXPECT_EQ(values.count(ObsC1), c.hasC1 ? 1u : 0u);
    if (c.hasC1) {
      EXPECT_EQ(values.at(ObsC1), (Value{(2.0 + l1) * kL1WaveLength, -1, -1}));
    }
    EXPECT_EQ(values.at(ObsP2), (Value{(1.0 + l2) * kL2WaveLength, -1, -1}));
  }
}

TEST(OlderRinexSink, SignalStrengthMap) {
  // The levels lie on both sides of the steps, for instance 6 giving 3 and 7 giving 4. At 31 the
  // result falls back to 0, and 231 gives 0 too.
  const struct {
    unsigned char level;
    long strength;
  } older[] = {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {6, 3}, {7, 4}, {10, 4}, {11, 5}, {13, 5}, {14, 6},
               {16, 6}, {17, 7}, {19, 7}, {20, 8}, {23, 8}, {24, 9}, {30, 9}, {31, 0}, {231, 0}};
  for (const auto& c : older) EXPECT_EQ(CQrd2Rinex::GetCNOSS(c.level), c.strength) << int(c.level);
  // The two levels fit a scale of 25 plus the level: 0 gives 25.0 and 31 gives 56.0. At 31 the
  // value is still given although the strength digit is 0.
  for (const auto& [level, s1, strength] : {std::tuple{0, 25.0, 1}, std::tuple{31, 56.0, 0}}) {
    Older sink;
    sink.put_SNRValues(1);
    sink.OnReadObsFullRecord(full(1000, 0x0480, static_cast<std::uint8_t>(level)));
    ASSERT_EQ(sink.writer.epochs.size(), 1u);
    EXPECT_EQ(sink.writer.epochs[0].at(1).at(ObsS1), (Value{s1, 0, strength}));
  }
}

TEST(NewerRinexSink, SignalStrengthMap) {
  // The byte is used unshifted: 103 still gives 1 and 104 gives 2. Level 255 stays at 9, where the
  // older map falls back to 0 at its upper end.
  const struct {
    unsigned char level;
    long strength;
  } newer[] = {{0, 0}, {1, 1}, {100, 1}, {103, 1}, {104, 2}, {111, 2}, {112, 3}, {127, 3}, {128, 4},
               {143, 4}, {144, 5}, {155, 5}, {156, 6}, {167, 6}, {168, 7}, {179, 7}, {180, 8}, {195, 8},
               {196, 9}, {200, 9}, {255, 9}};
  for (const auto& c : newer) EXPECT_EQ(CQrd42Rinex::GetCNOSS(c.level), c.strength) << int(c.level);
  for (const auto& [level, s1, strength] : {std::tuple{0, 0.0, 0}, std::tuple{100, 25.0, 1}, std::tuple{200, 50.0, 9}}) {
    Newer sink;
    sink.put_SNRValues(1);
    sink.OnReadObservationRecord(newerEpoch(1000, 0x0480, static_cast<std::uint8_t>(level), 0));
    ASSERT_EQ(sink.writer.epochs.size(), 1u);
    EXPECT_EQ(sink.writer.epochs[0].at(5).at(ObsS1), (Value{s1, 0, strength}));
  }
}

TEST(OlderRinexSink, FullChannels) {
  const double phase = 1000.5;
  Older sink;
  sink.OnReadObsFullRecord(full(1000, 0x04B0, 20, -2048));  // L1 P code with Doppler
  sink.OnReadObsFullRecord(full(2000, 0x04C0, 20));         // L2 without Doppler
  sink.OnReadObsFullRecord(full(3000, 0x0400, 20));         // no measurement: no value
  ASSERT_EQ(sink.writer.epochs.size(), 3u);
  const auto& first = sink.writer.epochs[0].at(1);
  EXPECT_EQ(first.at(ObsL1), (Value{phase, 0, 8}));
  EXPECT_EQ(first.at(ObsP1), (Value{phase * kL1WaveLength, -1, -1}));
  EXPECT_EQ(first.at(ObsD1), (Value{-2.0, -1, -1}));
  EXPECT_EQ(first.count(ObsC1), 0u);
  const auto& second = sink.writer.epochs[1].at(1);
  EXPECT_EQ(second.at(ObsP2), (Value{phase * kL2WaveLength, -1, -1}));
  EXPECT_EQ(second.count(ObsD2), 0u);
  // The satellite is still handed to the writer, but with no value at all, since bit 0x80 is not
  // set.
  EXPECT_TRUE(sink.writer.epochs[2].at(1).empty());
}

TEST(OlderRinexSink, LossOfLockOfADecimatedEpochReachesTheNextKeptOne) {
  Older sink;
  // With 2000 ms the epoch at 1000 is dropped. Its flags 0x0411 lack the L1 lock bit 0x200, and
  // this has to be remembered, or the file would hide an interruption between two kept epochs.
  ASSERT_EQ(sink.put_Decimation(2000), S_OK);
  sink.OnReadObsCompRecord(compact(1000, 0x0411));  // dropped, L1 interrupted
  sink.OnReadObsCompRecord(compact(2000, 0x0611));  // kept, locked
  sink.OnReadObsCompRecord(compact(4000, 0x0611));  // kept, nothing carried over
  ASSERT_EQ(sink.writer.epochs.size(), 2u);
  EXPECT_EQ(sink.writer.epochs[0].at(1).at(ObsL1).lossOfLock, 1);
  EXPECT_EQ(sink.writer.epochs[0].at(1).at(ObsL2).lossOfLock, 0);
  // The remembered mark is used up by the first kept epoch and must not repeat.
  EXPECT_EQ(sink.writer.epochs[1].at(1).at(ObsL1).lossOfLock, 0);
}

TEST(OlderRinexSink, WavelengthFactors) {
  // Bit 0x08 raises the L1 factor to 2 and bit 0x80 the L2 factor: 0x0619 gives 2 and 1, 0x0699
  // gives 2 on both. Without any channel the older sink also answers 2 and 2.
  const struct {
    std::vector<std::uint16_t> channels;
    std::int32_t l1, l2;
  } cases[] = {{{}, 2, 2}, {{0x0611}, 1, 1}, {{0x0699}, 2, 2}, {{0x0619}, 2, 1}};
  for (const auto& c : cases) {
    Older sink;
    std::uint32_t ms = 1000;
    for (const std::uint16_t flags : c.channels) sink.OnReadObsCompRecord(compact(ms += 1000, flags));
    sink.SetWaveLength();
    std::int32_t l1 = 0, l2 = 0;
    sink.site().get_WaveLengthFactor(&l1, &l2);
    EXPECT_EQ(std::pair(l1, l2), std::pair(c.l1, c.l2)) << c.channels.size();
  }
  // The newer sink gives 1 and 1 without having seen a record.
  Newer newerSink;
  newerSink.SetWaveLength();
  std::int32_t l1 = 0, l2 = 0;
  newerSink.site().get_WaveLengthFactor(&l1, &l2);
  EXPECT_EQ(std::pair(l1, l2), std::pair(1, 1));
}

TEST(OlderRinexSink, ObserverAndAgencyFromTheFirstProjectRecord) {
  Older sink;
  NavraC::_PROJECT project(164);
  // The observer fills the first 20 characters and the agency follows; the padding blanks are not
  // part of the name.
  const std::string text = "FIELD CREW          GEODESY OFFICE";
  project.put(103, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  sink.OnReadProjectRecord(project);
  // A later project record must not replace the names taken from the first.
  NavraC::_PROJECT later(164);
  later.put(103, reinterpret_cast<const std::uint8_t*>("OTHER"), 5);
  sink.OnReadProjectRecord(later);
  CString observer, agency;
  sink.header().get_Observer(observer);
  sink.header().get_Agency(agency);
  EXPECT_EQ(observer, "FIELD CREW");
  EXPECT_EQ(agency, "GEODESY OFFICE");
}

TEST(OlderRinexSink, SensorEpochs) {
  Older sink;
  NavraC::_EXT_SEN_DATA record;
  record.putU16(5, kWeek);
  record.putU32(7, 5000);
  record.putU8(11, 0x03);
  const auto putF32 = [&](std::size_t at, float v) {
    record.put(at, reinterpret_cast<const std::uint8_t*>(&v), 4);
  };
  putF32(12, 1013.25f);
  putF32(16, 20.5f);
  putF32(20, 55.0f);
  record.put(24, reinterpret_cast<const std::uint8_t*>("MET-7"), 5);
  // Tilts are stored in radians and written in degrees. A float holds pi / 2 only approximately,
  // hence the tolerance below.
  putF32(35, static_cast<float>(std::numbers::pi / 2));
  putF32(39, 0.0f);
  putF32(43, 21.0f);
  sink.OnReadExternalSensorDataRecord(record);
  ASSERT_EQ(sink.writer.meteo.size(), 1u);
  EXPECT_DOUBLE_EQ(sink.writer.meteo[0].at(0), 1013.25);
  EXPECT_DOUBLE_EQ(sink.writer.meteo[0].at(2), 55.0);
  EXPECT_EQ(sink.meteoText(), "MET-7");
  ASSERT_EQ(sink.writer.aux.size(), 1u);
  EXPECT_NEAR(sink.writer.aux[0].at(0), 90.0, 1e-5);
  EXPECT_DOUBLE_EQ(sink.writer.aux[0].at(2), 21.0);
}

TEST(RinexSinks, IonosphereAndUtc) {
  const auto record = [](std::uint8_t flags) {
    QrdImage r(36);
    // The record week supplies the upper bits of the eight-bit UTC week: 1280 + 7 = 1287.
    r.putU16(5, 1280);
    r.putU8(11, flags);
    r.putU8(13, 0xFE);  // alpha0 = -2 * 2^-30
    r.putU8(15, 3);     // beta0 = 3 * 2^11
    r.putU8(21, 0xFF);  // A1 = -1 * 2^-50
    r.putU8(22, 0xFF);
    r.putU8(23, 0xFF);
    r.putU8(24, 0x01);  // A0 = 0x00000102 * 2^-30
    // A0 is split: byte 24 is the lowest of its upper three bytes and byte 29 its low byte, so
    // 0x01 and 0x02 make 0x102.
    r.putU8(29, 0x02);
    r.putU8(27, 7);
    // 2 units of 4096 seconds give the reference time 8192.
    r.putU8(28, 2);
    r.putU8(32, 18);
    return r;
  };
  // An ASSERT in here ends only the lambda; the test itself goes on after it.
  const auto check = [](CNavigationOptionalData& navigation) {
    double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    ASSERT_EQ(navigation.get_IonAlpha(&a0, &a1, &a2, &a3), S_OK);
    EXPECT_EQ(a0, -2 * std::ldexp(1.0, -30));
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    ASSERT_EQ(navigation.get_IonBeta(&b0, &b1, &b2, &b3), S_OK);
    EXPECT_EQ(b0, 3 * 2048.0);
    std::int32_t t = 0, w = 0;
    ASSERT_EQ(navigation.get_DeltaUtc(&a0, &a1, &t, &w), S_OK);
    EXPECT_EQ(a0, 0x102 * std::ldexp(1.0, -30));
    EXPECT_EQ(a1, -std::ldexp(1.0, -50));
    EXPECT_EQ(t, 8192);
    EXPECT_EQ(w, 1287);
    std::int32_t leap = 0;
    navigation.get_LeapSeconds(&leap);
    EXPECT_EQ(leap, 18);
  };
  Older older;
  // The two generations use different flag bits: the older sink takes the UTC data at 0x02 and the
  // newer at 0x01, and the other bit alone must leave the leap seconds unset.
  older.OnReadIonoUTCRecord(record(0x01));
  std::int32_t leap = 0;
  EXPECT_NE(older.navigation().get_LeapSeconds(&leap), S_OK);
  older.OnReadIonoUTCRecord(record(0x02));
  check(older.navigation());
  Newer newerSink;
  newerSink.OnReadIonoUTCRecord(record(0x02));
  EXPECT_NE(newerSink.navigation().get_LeapSeconds(&leap), S_OK);
  newerSink.OnReadIonoUTCRecord(record(0x01));
  check(newerSink.navigation());
}

TEST(NewerRinexSink, ChannelsAndDoppler) {
  const double phase = 1000.25;
  // 0x80000001 means that there is no Doppler, while 0 is a real one. Bit 16 in 0x10480 marks
  // another satellite system; the epoch is then still written, but without the satellite.
  const struct {
    std::uint32_t flags;
    std::uint32_t doppler;
    bool hasD1;
  } cases[] = {{0x0480, 0x80000001, false}, {0x0480, 0, true}, {0x0480, 2048, true}, {0x10480, 2048, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    Newer sink;
    sink.OnReadObservationRecord(newerEpoch(1000, c.flags, 160, c.doppler));
    ASSERT_EQ(sink.writer.epochs.size(), 1u);
    const bool otherSystem = (c.flags >> 16) != 0;
    EXPECT_EQ(sink.writer.epochs[0].count(5), otherSystem ? 0u : 1u);
    if (otherSystem) continue;
    const auto& values = sink.writer.epochs[0].at(5);
    EXPECT_EQ(values.at(ObsL1), (Value{phase, 0, 6}));
    EXPECT_EQ(values.at(ObsC1), (Value{phase * kL1WaveLength, -1, -1}));
    EXPECT_EQ(values.count(ObsD1), c.hasD1 ? 1u : 0u);
    if (c.hasD1) {
      EXPECT_EQ(values.at(ObsD1).value, static_cast<std::int32_t>(c.doppler) / 1024.0);
    }
  }
}

TEST(NewerRinexSink, OtherSystemsStillMarkLossOfLock) {
  Newer sink;
  ASSERT_EQ(sink.put_Decimation(2000), S_OK);
  // The interruption is carried by PRN number without regard to the system: 0x10080 lacks the lock
  // bit 0x400, and the mark reaches the GPS satellite of the same number.
  sink.OnReadObservationRecord(newerEpoch(1000, 0x10080, 160, 0));  // another system, PRN 5 interrupted, dropped
  sink.OnReadObservationRecord(newerEpoch(2000, 0x0480, 160, 0));   // GPS PRN 5, locked, kept
  ASSERT_EQ(sink.writer.epochs.size(), 1u);
  EXPECT_EQ(sink.writer.epochs[0].at(5).at(ObsL1).lossOfLock, 1);
}

TEST(NewerRinexSink, MovingEpochsStartKinematicData) {
  Newer sink;
  sink.OnReadObservationRecord(newerEpoch(1000, 0x0480, 160, 0, 0x00));
  sink.OnReadObservationRecord(newerEpoch(2000, 0x0480, 160, 0, 0x00));
  // Status 0x01 after two epochs of 0x00 brings the one event flag; the static start writes none.
  sink.OnReadObservationRecord(newerEpoch(3000, 0x0480, 160, 0, 0x01));
  EXPECT_EQ(sink.writer.eventFlags, std::vector<EpochFlagType>{EpochMovingAntenna});
}

TEST(NewerRinexSink, ReceiverOfTheSystemRecord) {
  Newer sink;
  NavraG::_ssSYSTEM system(121);
  // The upper half is the number before the point and the lower half the one after it: 0x0010 is
  // 16, giving 2.16. In the second version the lower half is padded to three digits, 5 becoming
  // 005.
  system.putU32(17, 0x00020010);
  system.putU32(21, 0x00010005);
  system.putU32(58, 4711);
  system.putU8(62, 0);
  sink.OnReadSystemRecord(system);
  CString version, id, type;
  sink.site().get_ReceiverVersion(version);
  sink.site().get_ReceiverId(id);
  sink.site().get_ReceiverType(type);
  EXPECT_EQ(version, "2.16/1.005");
  EXPECT_EQ(id, "4711");
  EXPECT_EQ(type, "UNKNOWN");
}

}  // namespace
