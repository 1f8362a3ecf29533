/*
 * Pins down how the RINEX data holders behave at their edges: values not yet put, null output
 * pointers, numbers out of range, repeated entries and over-long texts. Each test fills an object
 * through its put, Add or Increment methods and reads it back through getters whose HRESULT
 * separates a missing value from a bad argument. The two optional data classes are also saved to a
 * byte image and loaded into a second object, which fixes the size of the image and the place of
 * some fields in it.
 */
#include "Components/Brevin/rinex/ExtSensor.h"
#include "Components/Brevin/rinex/GPSSite.h"
#include "Components/Brevin/rinex/NavigationOptionalData.h"
#include "Components/Brevin/rinex/Observation.h"
#include "Components/Brevin/rinex/ObservationOptionalData.h"
#include "Components/Brevin/rinex/RinexHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Stands for a value that is not there. NaN is unequal even to itself, so results are tested with
// std::isnan and not with EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RinexHeaderModel, TextsAreCutToTheirFieldAndAtControlCharacters) {
  struct Case {
    // Pointers to members let one loop drive each setter together with its matching getter.
    HRESULT (CRinexHeader::*put)(const CString&);
    HRESULT (CRinexHeader::*get)(CString&);
    std::string input;
    std::string stored;
  };
  const std::string seventy(70, 'M');
  // The text has 21 bytes and the observer field holds 20. A plain cut at 20 would leave the lone
  // lead byte \xB2, so the whole character has to go and 19 letters remain.
  const std::string gbk20 = std::string(19, 'A') + "\xB2\xE2";  // a two-byte character straddles byte 20
  const Case cases[] = {
      {&CRinexHeader::put_MarkerName, &CRinexHeader::get_MarkerName, seventy, std::string(60, 'M')},
      {&CRinexHeader::put_MarkerName, &CRinexHeader::get_MarkerName, "AB\tCD", "AB"},
      {&CRinexHeader::put_MarkerNumber, &CRinexHeader::get_MarkerNumber, seventy, std::string(20, 'M')},
      {&CRinexHeader::put_Observer, &CRinexHeader::get_Observer, gbk20, std::string(19, 'A')},
      {&CRinexHeader::put_Agency, &CRinexHeader::get_Agency, seventy, std::string(40, 'M')},
      {&CRinexHeader::put_ProgramVersion, &CRinexHeader::get_ProgramVersion, "v1\r\n", "v1"},
      {&CRinexHeader::put_RunBy, &CRinexHeader::get_RunBy, "\xB2\xE2\xC1\xBF", "\xB2\xE2\xC1\xBF"},
  };
  for (const Case& c : cases) {
    CRinexHeader header;
    // Shortening a text is not reported: the setter returns S_OK for the 70-letter marker name
    // too.
    EXPECT_EQ((header.*c.put)(c.input), S_OK);
    CString stored;
    EXPECT_EQ((header.*c.get)(stored), S_OK);
    EXPECT_EQ(stored, c.stored) << c.input;
  }
}

TEST(RinexHeaderModel, TimesAndPositionAreUnsetUntilPut) {
  CRinexHeader header;
  // The starting 7 is a marker: finding it again after E_FAIL shows that the failed getter wrote
  // nothing to week.
  std::uint32_t week = 7, ms = 7;
  double x = 1, y = 1, z = 1, h = 1;
  EXPECT_EQ(header.get_FirstObserv(&week, &ms), E_FAIL);
  EXPECT_EQ(header.get_LastObserv(&week, &ms), E_FAIL);
  EXPECT_EQ(week, 7u);
  EXPECT_EQ(header.get_Position(&x, &y, &z, &h), E_FAIL);
  // Null pointers are checked before the value itself, so an unset time gives E_POINTER here and
  // not E_FAIL.
  EXPECT_EQ(header.get_FirstObserv(nullptr, &ms), E_POINTER);
  EXPECT_EQ(header.get_Position(&x, nullptr, &z, nullptr), E_POINTER);

  header.put_FirstObserv(2150, 345600000);
  EXPECT_EQ(header.get_FirstObserv(&week, &ms), S_OK);
  EXPECT_EQ(week, 2150u);
  EXPECT_EQ(ms, 345600000u);
  // The three coordinates are enough to make the position set. The height may stay NaN, and its
  // pointer may be null in the getter, unlike the pointer for y above.
  header.put_Position(1.0, 2.0, 3.0, kNaN);
  EXPECT_EQ(header.get_Position(&x, &y, &z, nullptr), S_OK);
  EXPECT_EQ(header.get_Position(&x, &y, &z, &h), S_OK);
  EXPECT_EQ(z, 3.0);
  EXPECT_TRUE(std::isnan(h));
}

TEST(GPSSiteModel, ObservationTypesAreAnAscendingSetOfValidTypes) {
  CGPSSite site;
  // L2 goes in first and then once more, yet the set ends up with two entries and L1 at index 0:
  // order comes from the type and not from the calls, and a repeat still returns S_OK.
  EXPECT_EQ(site.AddObservType(ObsL2), S_OK);
  EXPECT_EQ(site.AddObservType(ObsL1), S_OK);
  EXPECT_EQ(site.AddObservType(ObsL2), S_OK);
  // Valid types end at 12, so 13 is the first value past the range and -1 the last one before it.
  EXPECT_EQ(site.AddObservType(static_cast<ObservationType>(13)), E_INVALIDARG);
  EXPECT_EQ(site.AddObservType(static_cast<ObservationType>(-1)), E_INVALIDARG);
  std::int32_t count = 0;
  ASSERT_EQ(site.get_ObservTypeCount(&count), S_OK);
  ASSERT_EQ(count, 2);
  ObservationType type{};
  EXPECT_EQ(site.get_ObservType(0, &type), S_OK);
  EXPECT_EQ(type, ObsL1);
  EXPECT_EQ(site.get_ObservType(1, &type), S_OK);
  EXPECT_EQ(type, ObsL2);
  // With two types stored, index 2 equals the count and is already outside.
  EXPECT_EQ(site.get_ObservType(2, &type), E_INVALIDARG);
  EXPECT_EQ(site.get_ObservType(-1, &type), E_INVALIDARG);
  EXPECT_EQ(site.get_ObservType(0, nullptr), E_POINTER);
}

TEST(GPSSiteModel, AntennaDeltaAndWavelengthFactorsNeedTheirValues) {
  CGPSSite site;
  double e = 0, n = 0, h = 0;
  std::int32_t l1 = 0, l2 = 0;
  EXPECT_EQ(site.get_AntennaDelta(&e, &n, &h), E_FAIL) << "east and north are 0 but the height is unset";
  EXPECT_EQ(site.get_WaveLengthFactor(&l1, &l2), E_FAIL);
  // A factor of -1 counts as unset, and one unset factor makes the pair fail even though the other
  // one is 1.
  site.put_WaveLengthFactor(1, -1);
  EXPECT_EQ(site.get_WaveLengthFactor(&l1, &l2), E_FAIL);
  site.put_WaveLengthFactor(1, 2);
  EXPECT_EQ(site.get_WaveLengthFactor(&l1, &l2), S_OK);
  EXPECT_EQ(l2, 2);
  site.put_AntennaDelta(0.5, 0.25, 1.5);
  EXPECT_EQ(site.get_AntennaDelta(&e, &n, &h), S_OK);
  EXPECT_EQ(h, 1.5);
  // Starts as another system so that reading SystemGps proves the getter wrote the default.
  SatelliteSystemType system = SystemMixed;
  EXPECT_EQ(site.get_SatelliteSystem(&system), S_OK);
  EXPECT_EQ(system, SystemGps);
}

TEST(ObservationModel, ChannelsAreEnumeratedBySatelliteNumber) {
  CObservation epoch;
  CObsChannel* channel = nullptr;
  // Satellite numbers run from 1 to 32; 0 and 33 are the nearest values outside.
  EXPECT_EQ(epoch.GetChannelByPrn(0, &channel), E_INVALIDARG);
  EXPECT_EQ(epoch.GetChannelByPrn(33, &channel), E_INVALIDARG);
  EXPECT_EQ(epoch.GetChannelByPrn(3, nullptr), E_POINTER);
  // Asking for a channel is what adds it to the epoch. The higher number goes first so that the
  // order found below cannot be the order of the calls.
  for (int prn : {17, 3}) {
    ASSERT_EQ(epoch.GetChannelByPrn(prn, &channel), S_OK);
    channel->put_PrnNumber(prn);
  }
  std::int32_t count = 0;
  epoch.get_ChannelCount(&count);
  EXPECT_EQ(count, 2);

  std::vector<std::int32_t> order;
  IObsChannel* next = nullptr;
  // The position of the enumeration is kept in the epoch itself. At the end the call returns
  // something other than S_OK and sets the pointer to null, and another pass needs
  // ResetChannelEnum first.
  while (epoch.GetNextChannel(&next) == S_OK) {
    std::int32_t prn = 0;
    next->get_PrnNumber(&prn);
    order.push_back(prn);
  }
  EXPECT_EQ(order, (std::vector<std::int32_t>{3, 17}));
  EXPECT_EQ(next, nullptr);
  epoch.ResetChannelEnum();
  EXPECT_EQ(epoch.GetNextChannel(&next), S_OK);

  epoch.Clear();
  epoch.get_ChannelCount(&count);
  EXPECT_EQ(count, 0);
}

TEST(ObservationModel, ChannelValuesAreOwnedAndCopied) {
  CObsChannel channel;
  const double phase = 123.456;
  const double nan = kNaN;
  EXPECT_EQ(channel.put_Values(static_cast<ObservationType>(13), &phase, 0, 0), E_INVALIDARG);
  ASSERT_EQ(channel.put_Values(ObsL1, &phase, 1, 7), S_OK);
  // Storing a NaN succeeds; it is the getter that later reports the value as missing.
  ASSERT_EQ(channel.put_Values(ObsC1, &nan, 0, 0), S_OK);

  // Copied before the original is cleared. If both shared their storage, the reads from the copy
  // below would fail as well.
  CObsChannel copy(channel);
  channel.Clear();
  double value = 0;
  std::int32_t lli = 0, ss = 0;
  EXPECT_EQ(channel.get_Values(ObsL1, &value, &lli, &ss), E_FAIL);
  ASSERT_EQ(copy.get_Values(ObsL1, &value, &lli, &ss), S_OK);
  EXPECT_EQ(value, phase);
  EXPECT_EQ(lli, 1);
  EXPECT_EQ(ss, 7);
  EXPECT_EQ(copy.get_Values(ObsC1, &value, &lli, &ss), E_FAIL) << "a NaN value counts as missing";
  EXPECT_EQ(copy.get_Values(ObsP2, &value, &lli, &ss), E_FAIL);
  EXPECT_EQ(copy.get_Values(static_cast<ObservationType>(-1), &value, &lli, &ss), E_INVALIDARG);
  // L1 is present here, so the null pointer alone causes the failure.
  EXPECT_EQ(copy.get_Values(ObsL1, &value, nullptr, &ss), E_POINTER);
}

TEST(ObservationOptionalDataModel, CountsIntervalAndSatelliteIds) {
  CObservationOptionalData data;
  double interval = 0;
  // An interval has to be greater than zero to count as set. The check shows in the getter, whose
  // E_FAIL is the same for 0, -1 and NaN.
  for (double bad : {0.0, -1.0, kNaN}) {
    data.put_Interval(bad);
    EXPECT_EQ(data.get_Interval(&interval), E_FAIL) << bad;
  }
  std::int32_t leap = 0;
  EXPECT_EQ(data.get_LeapSeconds(&leap), E_FAIL);

  EXPECT_EQ(data.IncrementSatObsCounter(0, ObsC1), E_INVALIDARG);
  EXPECT_EQ(data.IncrementSatObsCounter(33, ObsC1), E_INVALIDARG);
  EXPECT_EQ(data.IncrementSatObsCounter(5, static_cast<ObservationType>(13)), E_INVALIDARG);
  // Three observations on two satellites: the satellite count below is therefore 2, and the L1
  // counter of satellite 9 is 2.
  data.IncrementSatObsCounter(9, ObsL1);
  data.IncrementSatObsCounter(9, ObsL1);
  data.IncrementSatObsCounter(2, ObsC1);

  std::int32_t value = 0;
  EXPECT_EQ(data.get_SatCount(&value), S_OK);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(data.get_SatObsCounter(9, ObsL1, &value), S_OK);
  EXPECT_EQ(value, 2);
  // Changed to 5 so that the 0 afterwards shows the refused call resetting its output, unlike
  // get_FirstObserv, which leaves it alone.
  value = 5;
  EXPECT_EQ(data.get_SatObsCounter(40, ObsL1, &value), E_INVALIDARG);
  EXPECT_EQ(value, 0);

  struct IdCase {
    std::int32_t index;
    HRESULT result;
    std::int32_t prn;
  };
  // Satellites are listed by number, so index 0 gives 2 although 9 was counted first. Index 2 is a
  // possible index with no satellite behind it and gives E_FAIL, while 32 and -1 lie outside the
  // range and give E_INVALIDARG. Each failure overwrites the 99 with -1.
  for (const IdCase& c : {IdCase{0, S_OK, 2}, IdCase{1, S_OK, 9}, IdCase{2, E_FAIL, -1}, IdCase{32, E_INVALIDARG, -1},
                          IdCase{-1, E_INVALIDARG, -1}}) {
    std::int32_t prn = 99;
    EXPECT_EQ(data.get_SatID(c.index, &prn), c.result) << c.index;
    EXPECT_EQ(prn, c.prn) << c.index;
  }
}

TEST(ObservationOptionalDataModel, StoredFormRestoresEveryField) {
  CObservationOptionalData data;
  data.put_Interval(30.0);
  data.put_LeapSeconds(18);
  data.IncrementSatObsCounter(32, ObsUncoded);
  data.IncrementSatObsCounter(1, ObsC1);
  // 12 bytes of leading fields and 33 rows of 13 four-byte counters: 12 + 33 * 13 * 4 = 1728. Row
  // 0 takes up space although satellite number 0 is refused.
  ASSERT_EQ(data.GetSize(), 1728u);
  std::vector<unsigned char> image(data.GetSize());
  ASSERT_EQ(data.Save(image.data()), 1);
  EXPECT_EQ(image[0], 18);
  // The offset is 12 + 428 * 4 = 1724, the last counter of the image, so a wrong row length or
  // start would show here.
  EXPECT_EQ(image[12 + (32 * 13 + 12) * 4], 1) << "row 32, column 12";
  EXPECT_EQ(data.Save(nullptr), 0);

  CObservationOptionalData restored;
  ASSERT_EQ(restored.Load(image.data()), 1);
  // Save and Load return 1 or 0 and not an HRESULT. The refused null must also leave the loaded
  // values in place, as the checks below read them.
  EXPECT_EQ(restored.Load(nullptr), 0);
  double interval = 0;
  std::int32_t value = 0;
  EXPECT_EQ(restored.get_Interval(&interval), S_OK);
  EXPECT_EQ(interval, 30.0);
  EXPECT_EQ(restored.get_LeapSeconds(&value), S_OK);
  EXPECT_EQ(value, 18);
  restored.get_SatObsCounter(32, ObsUncoded, &value);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(restored.GetSize(), 1728u);
}

TEST(NavigationOptionalDataModel, GettersFailOnUnsetPartsAndStoredFormRoundTrips) {
  CNavigationOptionalData data;
  double v[4];
  double a0 = 0, a1 = 0;
  std::int32_t t = 0, w = 0, leap = 0;
  EXPECT_EQ(data.get_IonAlpha(&v[0], &v[1], &v[2], &v[3]), E_FAIL);
  // Beta is unset as well, but the null pointer is reported first.
  EXPECT_EQ(data.get_IonBeta(&v[0], nullptr, &v[2], &v[3]), E_POINTER);
  EXPECT_EQ(data.get_DeltaUtc(&a0, &a1, &t, &w), E_FAIL);
  EXPECT_EQ(data.get_LeapSeconds(&leap), E_FAIL);

  // One NaN among the four coefficients makes the whole group count as unset.
  data.put_IonAlpha(1e-8, 2e-8, kNaN, 4e-8);
  EXPECT_EQ(data.get_IonAlpha(&v[0], &v[1], &v[2], &v[3]), E_FAIL);
  EXPECT_EQ(v[3], 4e-8) << "values are copied before the check";
  data.put_IonAlpha(1e-8, 2e-8, 3e-8, 4e-8);
  data.put_IonBeta(1e5, 2e5, 3e5, 4e5);
  data.put_DeltaUtc(1e-9, 2e-15, 405504, 2150);
  data.put_LeapSeconds(18);

  // Ten doubles and three 32-bit integers without padding: 80 + 12 = 92. The leap seconds take the
  // last four bytes, from offset 88.
  ASSERT_EQ(data.GetSize(), 92u);
  std::vector<unsigned char> image(92);
  ASSERT_EQ(data.Save(image.data()), 1);
  EXPECT_EQ(image[88], 18);
  CNavigationOptionalData restored;
  ASSERT_EQ(restored.Load(image.data()), 1);
  EXPECT_EQ(restored.get_IonBeta(&v[0], &v[1], &v[2], &v[3]), S_OK);
  EXPECT_EQ(v[2], 3e5);
  EXPECT_EQ(restored.get_DeltaUtc(&a0, &a1, &t, &w), S_OK);
  EXPECT_EQ(a1, 2e-15);
  EXPECT_EQ(t, 405504);
  EXPECT_EQ(w, 2150);
}

TEST(ExtSensorModel, TypesAccuraciesAndMeasurements) {
  CExtSensor sensor;
  const double first = 0.1;
  const double second = 0.5;
  EXPECT_EQ(sensor.AddType(6, &first), E_INVALIDARG);
  EXPECT_EQ(sensor.AddType(2, &first), S_OK);
  EXPECT_EQ(sensor.AddType(2, &second), S_OK);
  // A type may be added without an accuracy. It is then listed as a type, but its accuracy reads
  // as NaN with S_FALSE, the same result code as for type 4, which was not added.
  EXPECT_EQ(sensor.AddType(0, nullptr), S_OK);

  double accuracy = 0;
  EXPECT_EQ(sensor.get_Accuracy(2, &accuracy), S_OK);
  EXPECT_EQ(accuracy, first) << "the first accuracy stays";
  EXPECT_EQ(sensor.get_Accuracy(0, &accuracy), S_FALSE);
  EXPECT_TRUE(std::isnan(accuracy));
  EXPECT_EQ(sensor.get_Accuracy(4, &accuracy), S_FALSE);
  EXPECT_EQ(sensor.get_Accuracy(9, &accuracy), E_INVALIDARG);

  std::int32_t type = 0;
  EXPECT_EQ(sensor.get_Type(0, &type), S_OK);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(sensor.get_Type(1, &type), S_OK);
  EXPECT_EQ(type, 2);
  // The two sides of the range answer differently: past the end is E_INVALIDARG, while a negative
  // index is E_FAIL and sets the output to -1.
  EXPECT_EQ(sensor.get_Type(2, &type), E_INVALIDARG);
  EXPECT_EQ(sensor.get_Type(-1, &type), E_FAIL);
  EXPECT_EQ(type, -1);
  // No position type has been put, yet the call succeeds; the -1 is what tells the caller.
  EXPECT_EQ(sensor.get_PositionType(&type), S_OK);
  EXPECT_EQ(type, -1);

  CExtSensorMeas measurement;
  double value = 42;
  EXPECT_EQ(measurement.put_Measurement(-1, 1.0), E_INVALIDARG);
  EXPECT_EQ(measurement.get_Measurement(1, &value), S_FALSE);
  EXPECT_EQ(value, 42) << "untouched when missing";
  measurement.put_Measurement(1, 20.5);
  // A second measurement replaces the first, whereas a second accuracy for the same type is
  // dropped.
  measurement.put_Measurement(1, 21.5);
  EXPECT_EQ(measurement.get_Measurement(1, &value), S_OK);
  EXPECT_EQ(value, 21.5);
}

}  // namespace
