/*
 * Builds the fixed RINEX model and feeds it to a CRinexWrite. The channel values come from one
 * formula, with a few entries then replaced by special cases; the same epochs fill the
 * observations and give the satellite counts for the header, so the two agree. The three write
 * functions at the end assemble these parts and expect S_OK from each writer call. Nothing here
 * depends on the clock or on chance, so repeated runs supply the same input.
 */
#include "Components/Brevin/rinex/tests/RinexTestModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace rinextest {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

ChannelValues satellite(std::int32_t prn, int row) {
  const double range = 20000000.0 + prn * 123456.789 + row * 1000.125;
  ChannelValues channel{prn,
                        {range, range * 5.2547, -1234.567 + prn, 45.25, range + 3.5, range * 4.0945, 38.0},
                        0,
                        static_cast<std::int32_t>(prn % 10),
                        prn == 7 ? 1 : 0,
                        6};
  return channel;
}

}  // namespace

// timegm reads the fields as UTC, so the result does not change with the machine's time zone, as
// it would with mktime. Months count from 0: 2 is March.
std::chrono::system_clock::time_point fixedNow() {
  std::tm date{};
  date.tm_year = 2021 - 1900;
  date.tm_mon = 2;
  date.tm_mday = 4;
  date.tm_hour = 5;
  date.tm_min = 6;
  date.tm_sec = 7;
  return std::chrono::system_clock::from_time_t(timegm(&date));
}

CRinexHeader makeHeader() {
  CRinexHeader header;
  header.put_MarkerName("TRKA");
  header.put_MarkerNumber("10001M001");
  header.put_Observer("Field Crew");
  header.put_Agency("Sample Survey Office");
  header.put_ProgramVersion("Brevin 2.10");
  header.put_RunBy("Office");
  header.put_FirstObserv(kWeek, kFirstEpochMs);
  // 60000 ms after the first epoch is the third and last one written by writeObservationFile.
  header.put_LastObserv(kWeek, kFirstEpochMs + 60000);
  header.put_Position(4027893.7110, 307045.6020, 4919475.1250, 52.5);
  return header;
}

CGPSSite makeSite() {
  CGPSSite site;
  site.put_ReceiverId("5123K45678");
  site.put_ReceiverType("RECEIVER A");
  site.put_ReceiverVersion("7.80");
  site.put_AntennaId("09110021");
  site.put_AntennaType("ANTENNA A");
  site.put_AntennaDelta(0.0, 0.0, 1.5350);
  site.put_WaveLengthFactor(1, 1);
  for (ObservationType type : kTypes) site.AddObservType(type);
  return site;
}

std::vector<std::vector<ChannelValues>> epochChannels() {
  std::vector<ChannelValues> first = {satellite(2, 0), satellite(7, 0), satellite(13, 0), satellite(30, 0)};
  first[1].values[2] = kNaN;  // no Doppler for satellite 7
  // A RINEX 2 epoch line has room for 12 satellites, so these 13 need a continuation line.
  std::vector<ChannelValues> second;
  for (std::int32_t prn : {1, 2, 4, 5, 7, 9, 12, 13, 15, 18, 21, 26, 30}) second.push_back(satellite(prn, 1));
  second[0].values[0] = -0.0004;  // rounds to zero without its sign
  second[1].values[5] = 0.05;
  std::vector<ChannelValues> third = {satellite(2, 2), satellite(13, 2)};
  third[1].values[4] = kNaN;
  return {first, second, third};
}

// Clear comes first because the caller reuses one epoch object, and satellites of the previous
// epoch must not remain. Missing values are handed on as NaN, not left out.
void fillEpoch(CObservation& epoch, std::uint32_t milliseconds, const std::vector<ChannelValues>& channels) {
  epoch.Clear();
  epoch.put_Time(kWeek, milliseconds);
  for (const ChannelValues& values : channels) {
    CObsChannel* channel = nullptr;
    epoch.GetChannelByPrn(values.prn, &channel);
    channel->put_PrnNumber(values.prn);
    for (int i = 0; i < 7; ++i) {
      const bool l1 = kTypes[i] == ObsL1;
      const bool l2 = kTypes[i] == ObsL2;
      // The two phases carry the satellite's own loss of lock and strength; the other five types
      // get the constants 3 and 5.
      channel->put_Values(kTypes[i], &values.values[i],
                          l1 ? values.lossOfLockL1 : (l2 ? values.lossOfLockL2 : 3),
                          l1 ? values.strengthL1 : (l2 ? values.strengthL2 : 5));
    }
  }
}

CObservationOptionalData makeObservationOptional() {
  CObservationOptionalData optional;
  optional.put_Interval(30.0);
  optional.put_LeapSeconds(18);
  const auto epochs = epochChannels();
  for (const auto& channels : epochs) {
    for (const ChannelValues& values : channels) {
      for (int i = 0; i < 7; ++i) {
        // NaN is not counted: satellite 7 is in two epochs but gets one D1, and satellite 13 is in
        // three but gets two P2.
        if (!std::isnan(values.values[i])) optional.IncrementSatObsCounter(values.prn, kTypes[i]);
      }
    }
  }
  return optional;
}

CNavigationOptionalData makeNavigationOptional() {
  CNavigationOptionalData optional;
  optional.put_IonAlpha(1.1176e-08, 7.4506e-09, -5.9605e-08, -5.9605e-08);
  optional.put_IonBeta(90112.0, 0.0, -196608.0, -65536.0);
  optional.put_DeltaUtc(-9.313225746155e-10, -8.881784197001e-16, 405504, 2138);
  optional.put_LeapSeconds(18);
  return optional;
}

std::vector<FixedEphemeris> ephemerides() {
  // The first entry keeps the defaults of FixedEphemeris, so only the second sets its other
  // fields.
  std::vector<FixedEphemeris> list(2);
  list[0].toe = 439200;
  list[1].prn = 12;
  list[1].toe = 446400;
  list[1].iode = 40;
  // 296 is 256 + 40: its low eight bits equal the IODE, as GPS requires of a matching pair.
  list[1].iodc = 296;
  list[1].bias = 3.5e-05;
  list[1].driftRate = std::numeric_limits<double>::quiet_NaN();
  list[1].health = 0;
  list[1].m0 = -2.75;
  return list;
}

CExtSensor makeMeteoSensor() {
  CExtSensor sensor;
  sensor.put_Model("SENSOR A");
  sensor.put_TypeInfo("TYPE 7");
  const double pressureAccuracy = 0.1;
  const double temperatureAccuracy = 0.1;
  sensor.AddType(0, &pressureAccuracy);
  sensor.AddType(1, &temperatureAccuracy);
  sensor.AddType(2, nullptr);
  sensor.put_PositionType(0);
  return sensor;
}

// The measurement indices are the type numbers added in makeMeteoSensor. The last record never
// sets 2, which leaves the humidity missing.
std::vector<CExtSensorMeas> meteoRecords() {
  std::vector<CExtSensorMeas> records(3);
  records[0].put_Time(kWeek, kFirstEpochMs);
  records[0].put_Measurement(0, 1012.4);
  records[0].put_Measurement(1, 8.3);
  records[0].put_Measurement(2, 77.0);
  records[1].put_Time(kWeek, kFirstEpochMs + 59600);
  records[1].put_Measurement(0, 1012.5);
  // Exactly halfway between 8.2 and 8.3, and exact in binary, so with one decimal the writer's
  // rounding of ties shows.
  records[1].put_Measurement(1, 8.25);
  records[1].put_Measurement(2, 76.5);
  records[2].put_Time(kWeek, kFirstEpochMs + 300000);
  records[2].put_Measurement(0, 1012.6);
  records[2].put_Measurement(1, -0.4);
  return records;
}

void writeObservationFile(CRinexWrite& writer) {
  CRinexHeader header = makeHeader();
  CGPSSite site = makeSite();
  CObservationOptionalData optional = makeObservationOptional();
  const auto epochs = epochChannels();
  CObservation epoch;
  for (std::size_t i = 0; i < epochs.size(); ++i) {
    fillEpoch(epoch, kFirstEpochMs + static_cast<std::uint32_t>(i) * 30000, epochs[i]);
    EXPECT_EQ(writer.WriteObservation(&epoch, &site), S_OK);
    // The events fall between epochs: a note without a time after the first, and a full header at
    // 45 s, between the epochs at 30 s and 60 s.
    if (i == 0) {
      CRinexComment staticNote;
      staticNote.AddText("*** FROM NOW ON STATIC DATA! ***");
      EXPECT_EQ(writer.WriteIntermediateObservationHeader(nullptr, 0, nullptr, 0, nullptr, 0, &staticNote,
                                                          EpochNewSite, 0, 0),
                S_OK);
    }
    if (i == 1) {
      EXPECT_EQ(writer.WriteIntermediateObservationHeader(&header, 5, &site, 6, &optional, 1, nullptr,
                                                          EpochHeaderFollows, kWeek, kFirstEpochMs + 45000),
                S_OK);
    }
  }
  EXPECT_EQ(writer.WriteObservationHeader(&header, &site, &optional), S_OK);
}

void writeNavigationFile(CRinexWrite& writer) {
  CRinexHeader header = makeHeader();
  CNavigationOptionalData optional = makeNavigationOptional();
  for (FixedEphemeris& ephemeris : ephemerides()) EXPECT_EQ(writer.WriteNavigation(&ephemeris), S_OK);
  EXPECT_EQ(writer.WriteNavigationHeader(&header, &optional), S_OK);
}

void writeMeteoFile(CRinexWrite& writer) {
  // The same sensor goes to the header and to each record, so both work from one list of types.
  CRinexHeader header = makeHeader();
  CExtSensor sensor = makeMeteoSensor();
  EXPECT_EQ(writer.WriteMeteoHeader(&header, &sensor), S_OK);
  for (CExtSensorMeas& record : meteoRecords()) EXPECT_EQ(writer.WriteMeteo(&record, &sensor), S_OK);
}

}  // namespace rinextest
