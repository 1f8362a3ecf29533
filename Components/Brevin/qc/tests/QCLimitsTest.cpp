/*
 * Checks a record of quality-control limits through its getters, setters and adders, its saved
 * byte form and its copying by way of the interface. A table of member pointers runs the same
 * checks over the five ratios, while one filled record and two hand-written byte blocks serve the
 * clear, save and load tests. Saving is compared with those blocks directly; clearing, loading and
 * copying are then judged by saving the result, so they depend on Save being right. The adders
 * keep the worst value seen beyond a threshold, whereas the setters overwrite.
 */
#include "Components/Brevin/qc/QCLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads hex pairs separated by any amount of white space, so the blocks can be grouped by member.
// The target is an unsigned because extraction into a byte type would read a single character.
std::vector<std::uint8_t> hexBytes(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::uint8_t> bytes;
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

// Save is given no length, so the buffer must be sized by GetSize first. The 0xEE filling occurs
// in neither expected block and exposes a byte that Save leaves unwritten.
std::vector<std::uint8_t> saved(const CQCLimits& limits) {
  std::vector<std::uint8_t> bytes(limits.GetSize(), 0xEE);
  EXPECT_TRUE(limits.Save(bytes.data()));
  return bytes;
}

using Getter = HRESULT (IQCLimits::*)(double*, std::int32_t*);
using Adder = HRESULT (IQCLimits::*)(double, double);

// One ratio of the record with its getter, its adder and the direction in which it gets worse.
struct RatioSlot {
  const char* name;
  Getter get;
  Adder add;
  // The best possible end of the scale, so that the first value beyond a threshold replaces it:
  // 1.0 where low is bad, 0.0 where high is bad.
  double initial;
  bool belowLimit;
};

// The rows stand in the order in which the ratios are saved.
const RatioSlot kRatioSlots[] = {
    {"ActualToExpected", &IQCLimits::get_ActualToExpectedObservationRatio,
     &IQCLimits::AddActualToExpectedObservationRatio, 1.0, true},
    {"L2ToL1", &IQCLimits::get_L2ToL1Ratio, &IQCLimits::AddL2ToL1Ratio, 1.0, true},
    {"LossOfLockL1ToL1", &IQCLimits::get_LossOfLockL1ToL1Ratio, &IQCLimits::AddLossOfLockL1ToL1Ratio,
     0.0, false},
    {"LossOfLockL2ToL2", &IQCLimits::get_LossOfLockL2ToL2Ratio, &IQCLimits::AddLossOfLockL2ToL2Ratio,
     0.0, false},
    {"LossOfLockL2ToLossOfLockL1", &IQCLimits::get_LossOfLockL2ToLossOfLockL1Ratio,
     &IQCLimits::AddLossOfLockL2ToLossOfLockL1Ratio, 1.0, true},
};

// A record with every member away from its default and three gap satellites.
CQCLimits filledRecord() {
  CQCLimits limits;
  limits.put_MaxSensorTemperature(45);
  // The longest gap comes first and the satellites out of order: the record must keep 40 and save
  // the satellites ascending as 5, 12, 31.
  EXPECT_EQ(limits.AddDataGap(40, 30, 31), S_OK);
  EXPECT_EQ(limits.AddDataGap(35, 30, 5), S_OK);
  EXPECT_EQ(limits.AddDataGap(32, 30, 12), S_OK);
  limits.put_MinDiskSpace(100.0);
  limits.put_MinSensorMemory(0.25);
  limits.put_MinSensorPower(0.5);
  limits.put_ActualToExpectedObservationRatio(0.75, 2);
  limits.put_LossOfLockL1ToL1Ratio(0.125, 1);
  limits.put_LossOfLockL2ToLossOfLockL1Ratio(0.5, 3);
  return limits;
}

// Little-endian layout: three 32-bit integers (temperature, gap, number of gap satellites), three
// doubles, then five ratios of 16 bytes, each a double, a 32-bit count and four reserved bytes.
// That makes 12 + 24 + 80 = 116 bytes; 1.0 ends in f0 3f.
const char* const kDefaultGolden =
    "00 00 00 00  00 00 00 00  00 00 00 00"
    " 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 f0 3f  00 00 00 00  00 00 00 00"
    " 00 00 00 00 00 00 f0 3f  00 00 00 00  00 00 00 00"
    " 00 00 00 00 00 00 00 00  00 00 00 00  00 00 00 00"
    " 00 00 00 00 00 00 00 00  00 00 00 00  00 00 00 00"
    " 00 00 00 00 00 00 f0 3f  00 00 00 00  00 00 00 00";

// The three satellites follow their number directly and push the rest back by 12 bytes, to 128 in
// total. The first row reads 45, 40, 3, then 5, 12, 31. The fractions used are exact in binary, so
// their bytes need no rounding.
const char* const kFilledGolden =
    "2d 00 00 00  28 00 00 00  03 00 00 00  05 00 00 00  0c 00 00 00  1f 00 00 00"
    " 00 00 00 00 00 00 59 40  00 00 00 00 00 00 d0 3f  00 00 00 00 00 00 e0 3f"
    " 00 00 00 00 00 00 e8 3f  02 00 00 00  00 00 00 00"
    " 00 00 00 00 00 00 f0 3f  00 00 00 00  00 00 00 00"
    " 00 00 00 00 00 00 c0 3f  01 00 00 00  00 00 00 00"
    " 00 00 00 00 00 00 00 00  00 00 00 00  00 00 00 00"
    " 00 00 00 00 00 00 e0 3f  03 00 00 00  00 00 00 00";

// Another implementation of the interface, to show Assign goes through the slots only.
class FixedLimits : public CQCLimits {
 public:
  // The answers differ from what the base class has stored, so an Assign that read the members
  // directly would copy 0 instead of 61.
  HRESULT get_MaxSensorTemperature(std::int32_t* value) override {
    *value = 61;
    return S_OK;
  }
  HRESULT get_DataGapSats(std::int32_t* gap, std::set<std::int32_t>* sats) override {
    *gap = 77;
    if (sats) *sats = {3, 9};
    return S_OK;
  }
};

}  // namespace

TEST(QCLimits, NewRecordHoldsTheDefaults) {
  CQCLimits limits;
  for (const RatioSlot& slot : kRatioSlots) {
    // Starting from -1, which is no default, shows that the getter really writes its outputs.
    double ratio = -1;
    std::int32_t count = -1;
    EXPECT_EQ((limits.*slot.get)(&ratio, &count), S_OK) << slot.name;
    EXPECT_EQ(ratio, slot.initial) << slot.name;
    EXPECT_EQ(count, 0) << slot.name;
  }
  std::int32_t value = -1, count = -1;
  EXPECT_EQ(limits.get_MaxSensorTemperature(&value), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(limits.get_DataGap(&value, &count), S_OK);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(count, 0);
  double real = -1;
  for (auto get : {&IQCLimits::get_MinDiskSpace, &IQCLimits::get_MinSensorMemory,
                   &IQCLimits::get_MinSensorPower}) {
    EXPECT_EQ((limits.*get)(&real), S_OK);
    EXPECT_EQ(real, 0.0);
  }
  EXPECT_EQ(limits.GetSize(), 116u);
}

// The value is a required output and its absence is an error; the count or satellite set beside it
// may be null. A null source for Assign gives E_INVALIDARG instead of E_POINTER.
TEST(QCLimits, NullOutputsAnswerPointerErrorAndOptionalCountsAreSkipped) {
  CQCLimits limits = filledRecord();
  EXPECT_EQ(limits.get_MaxSensorTemperature(nullptr), E_POINTER);
  EXPECT_EQ(limits.get_DataGap(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(limits.get_DataGapSats(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(limits.get_MinDiskSpace(nullptr), E_POINTER);
  EXPECT_EQ(limits.get_MinSensorMemory(nullptr), E_POINTER);
  EXPECT_EQ(limits.get_MinSensorPower(nullptr), E_POINTER);
  for (const RatioSlot& slot : kRatioSlots) {
    std::int32_t count = 0;
    EXPECT_EQ((limits.*slot.get)(nullptr, &count), E_POINTER) << slot.name;
    double ratio = -1;
    EXPECT_EQ((limits.*slot.get)(&ratio, nullptr), S_OK) << slot.name;
  }
  std::int32_t gap = 0;
  EXPECT_EQ(limits.get_DataGap(&gap, nullptr), S_OK);
  EXPECT_EQ(gap, 40);
  EXPECT_EQ(limits.get_DataGapSats(&gap, nullptr), S_OK);
  EXPECT_EQ(gap, 40);
  EXPECT_EQ(limits.Assign(nullptr), E_INVALIDARG);
}

TEST(QCLimits, DataGapIsRecordedOnlyAboveTheThreshold) {
  struct Case {
    std::int32_t gap;
    HRESULT result;
    std::int32_t dataGapAfter;
    std::int32_t satellitesAfter;
  };
  // The cases share one record, so their order matters. 30 is not above 30 and is turned down with
  // S_FALSE; 35 is above it and answers S_OK although the longer 40 stays. Satellite 5 is counted
  // once however often it is added.
  const Case cases[] = {{30, S_FALSE, 0, 0}, {31, S_OK, 31, 1}, {40, S_OK, 40, 1}, {35, S_OK, 40, 1}};
  CQCLimits limits;
  for (const Case& c : cases) {
    EXPECT_EQ(limits.AddDataGap(c.gap, 30, 5), c.result) << c.gap;
    std::int32_t gap = -1, count = -1;
    limits.get_DataGap(&gap, &count);
    EXPECT_EQ(gap, c.dataGapAfter) << c.gap;
    EXPECT_EQ(count, c.satellitesAfter) << c.gap;
  }
}

TEST(QCLimits, PutDataGapIgnoresItsSecondArgument) {
  CQCLimits limits;
  limits.AddDataGap(50, 30, 8);
  // The setter replaces the gap even by a shorter one, 50 by 12, and leaves the satellite set
  // alone. The set passed to the getter is overwritten, not added to.
  EXPECT_EQ(limits.put_DataGap(12, 99), S_OK);
  std::int32_t gap = -1;
  std::set<std::int32_t> sats{1, 2, 3};
  EXPECT_EQ(limits.get_DataGapSats(&gap, &sats), S_OK);
  EXPECT_EQ(gap, 12);
  EXPECT_EQ(sats, std::set<std::int32_t>{8});
}

TEST(QCLimits, RatiosKeepTheWorstValueInTheirDirection) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const RatioSlot& slot : kRatioSlots) {
    CQCLimits limits;
    // Below-limit slots: 0.9 equal changes nothing, 0.8 then 0.85 leave 0.8 with 2.
    // Above-limit slots: 0.05 against 0.05 and 0.02 change nothing, 0.07 then 0.06 leave 0.07.
    const double threshold = slot.belowLimit ? 0.9 : 0.05;
    // Comparisons with NaN are false in both directions, so a NaN value, or a NaN threshold below,
    // counts as no violation.
    const double equalOrInside[] = {threshold, slot.belowLimit ? 0.95 : 0.02, nan};
    for (double value : equalOrInside) EXPECT_EQ((limits.*slot.add)(value, threshold), S_OK);
    EXPECT_EQ((limits.*slot.add)(0.5, nan), S_OK);
    double ratio = -1;
    std::int32_t count = -1;
    (limits.*slot.get)(&ratio, &count);
    EXPECT_EQ(ratio, slot.initial) << slot.name;
    EXPECT_EQ(count, 0) << slot.name;

    const double worst = slot.belowLimit ? 0.8 : 0.07;
    const double milder = slot.belowLimit ? 0.85 : 0.06;
    (limits.*slot.add)(worst, threshold);
    (limits.*slot.add)(milder, threshold);
    (limits.*slot.get)(&ratio, &count);
    EXPECT_EQ(ratio, worst) << slot.name;
    // The count rises with each value beyond the threshold, even one milder than the worst already
    // kept.
    EXPECT_EQ(count, 2) << slot.name;
  }
}

TEST(QCLimits, ClearReturnsToTheDefaults) {
  CQCLimits limits = filledRecord();
  EXPECT_EQ(limits.Clear(), S_OK);
  // Comparing saved bytes covers the satellites too: one left behind would lengthen the block
  // beyond 116 bytes.
  EXPECT_EQ(saved(limits), hexBytes(kDefaultGolden));
}

TEST(QCLimits, SaveWritesTheGoldenBytes) {
  EXPECT_EQ(saved(CQCLimits()), hexBytes(kDefaultGolden));
  const CQCLimits filled = filledRecord();
  EXPECT_EQ(filled.GetSize(), 128u);
  EXPECT_EQ(saved(filled), hexBytes(kFilledGolden));
  EXPECT_FALSE(filled.Save(nullptr));
}

TEST(QCLimits, LoadRestoresEveryMemberAndIgnoresTheReservedBytes) {
  for (const char* golden : {kDefaultGolden, kFilledGolden}) {
    std::vector<std::uint8_t> bytes = hexBytes(golden);
    const std::vector<std::uint8_t> expected = bytes;
    for (std::size_t ratio = 0; ratio < 5; ++ratio) {
      // The ratios end the block, so their reserved bytes are found from its end whatever the
      // number of satellites: offsets 112, 96, 80, 64 and 48 in the block of 116.
      const std::size_t reserved = bytes.size() - 4 - 16 * ratio;
      for (std::size_t i = 0; i < 4; ++i) bytes[reserved + i] = 0xA5;
    }
    CQCLimits loaded = filledRecord();
    // Neither block contains a gap of 90 or satellite 2, so a Load that merged with the old
    // content instead of replacing it would show.
    loaded.AddDataGap(90, 30, 2);
    std::string error;
    ASSERT_TRUE(loaded.Load(bytes.data(), bytes.size(), &error)) << error;
    EXPECT_EQ(saved(loaded), expected);
  }
}

TEST(QCLimits, LoadRefusesABlockCutShortAndKeepsTheRecord) {
  const std::vector<std::uint8_t> bytes = hexBytes(kFilledGolden);
  // The lengths are an empty block, one byte short of the three leading integers, one short of the
  // 116 fixed bytes and one short of the whole 128.
  for (std::size_t length : {std::size_t{0}, std::size_t{11}, std::size_t{115}, bytes.size() - 1}) {
    CQCLimits limits;
    limits.put_MaxSensorTemperature(7);
    std::string error;
    EXPECT_FALSE(limits.Load(bytes.data(), length, &error)) << length;
    EXPECT_NE(error.find("quality-control thresholds"), std::string::npos) << error;
    std::int32_t temperature = 0;
    limits.get_MaxSensorTemperature(&temperature);
    EXPECT_EQ(temperature, 7) << length;
  }
  std::vector<std::uint8_t> huge = hexBytes(kDefaultGolden);
  // Bytes 8 to 11 are the number of satellites. In 32-bit arithmetic 116 + 4 * 0xFFFFFFFF wraps to
  // 112, which would seem to fit the 116 bytes given.
  huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
  CQCLimits limits;
  EXPECT_FALSE(limits.Load(huge.data(), huge.size()));
  EXPECT_FALSE(limits.Load(nullptr, 116));
}

TEST(QCLimits, AssignCopiesThroughAnotherImplementation) {
  FixedLimits source;
  source.put_MinSensorPower(0.3);
  source.put_L2ToL1Ratio(0.6, 4);
  CQCLimits target = filledRecord();
  EXPECT_EQ(target.Assign(&source), S_OK);
  std::int32_t value = 0;
  target.get_MaxSensorTemperature(&value);
  EXPECT_EQ(value, 61);
  std::set<std::int32_t> sats;
  target.get_DataGapSats(&value, &sats);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(sats, (std::set<std::int32_t>{3, 9}));
  double real = 0;
  std::int32_t count = 0;
  target.get_MinSensorPower(&real);
  EXPECT_EQ(real, 0.3);
  target.get_L2ToL1Ratio(&real, &count);
  EXPECT_EQ(real, 0.6);
  EXPECT_EQ(count, 4);
  // The target held 0.75 with a count of 2. Assign puts the source's defaults over it and does not
  // keep the worse value as the adders do.
  target.get_ActualToExpectedObservationRatio(&real, &count);
  EXPECT_EQ(real, 1.0);
  EXPECT_EQ(count, 0);

  CQCLimits copy;
  copy.Assign(&target);
  EXPECT_EQ(saved(copy), saved(target));
}
