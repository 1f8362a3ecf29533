/*
 * Keeps the worst figures found when quality-control results are compared with thresholds, and
 * stores them as a little-endian block. Each ratio pairs its worst value with the number of
 * violations; the Add methods update both through addBelowLimit or addAboveLimit, depending on
 * which side counts as bad. Clear sets each ratio to the start value that fits its direction, so
 * the two choices must change together. Data gaps are counted by satellite instead, through a set
 * whose size is the count. Save, Load and GetSize share one layout and have to be changed as one.
 */
#include "Components/Brevin/qc/QCLimits.h"

#include "Components/Basics/LittleEndian.h"

#include <algorithm>

namespace {

// Made up of 12 bytes for temperature, gap and satellite count, 24 for three doubles and 5 * 16
// for the ratios. A new field changes this sum.
constexpr std::size_t kFixedSize = 116;  // everything but the 4 bytes per gap satellite
constexpr std::size_t kRatioSize = 16;   // double, count, 4 reserved bytes

// The ratio pointer is required, but a caller that does not need the count may pass null for it.
HRESULT getRatio(const CQCLimits::Ratio& from, double* ratio, std::int32_t* count) {
  if (!ratio) return E_POINTER;
  *ratio = from.value;
  if (count) *count = from.count;
  return S_OK;
}

HRESULT putRatio(CQCLimits::Ratio& to, double ratio, std::int32_t count) {
  to.value = ratio;
  to.count = count;
  return S_OK;
}

// A comparison with NaN is false, so a NaN value or threshold changes nothing.
HRESULT addBelowLimit(CQCLimits::Ratio& to, double value, double threshold) {
  // With a start of 1.0 and a threshold of 0.9, adding 0.8 gives value 0.8 and count 1. Adding
  // 0.85 then leaves the value and makes the count 2, while 0.9 itself is no violation. If the
  // threshold is above 1.0, a value of 1.0 or more can be counted without moving the stored one.
  if (value < threshold) {
    to.value = std::min(to.value, value);
    ++to.count;
  }
  return S_OK;
}

HRESULT addAboveLimit(CQCLimits::Ratio& to, double value, double threshold) {
  // The mirror image, starting from 0.0: the largest value above the threshold is kept, and a
  // value equal to it is not counted.
  if (value > threshold) {
    to.value = std::max(to.value, value);
    ++to.count;
  }
  return S_OK;
}

void saveRatio(std::uint8_t* at, const CQCLimits::Ratio& ratio) {
  basics::le::putDouble(at, ratio.value);
  basics::le::putI32(at + 8, ratio.count);
  // The reserved bytes are written as zero, so equal figures give equal bytes; loadRatio does not
  // look at them.
  basics::le::putU32(at + 12, 0);
}

CQCLimits::Ratio loadRatio(const std::uint8_t* at) {
  return {basics::le::getDouble(at), basics::le::getI32(at + 8)};
}

}  // namespace

CQCLimits::CQCLimits() { CQCLimits::Clear(); }

HRESULT CQCLimits::get_MaxSensorTemperature(std::int32_t* value) {
  if (!value) return E_POINTER;
  *value = maxSensorTemperature_;
  return S_OK;
}

HRESULT CQCLimits::put_MaxSensorTemperature(std::int32_t value) {
  maxSensorTemperature_ = value;
  return S_OK;
}

HRESULT CQCLimits::get_DataGap(std::int32_t* gap, std::int32_t* count) {
  if (!gap) return E_POINTER;
  *gap = dataGap_;
  // The number of distinct satellites with a gap, not the number of gaps.
  if (count) *count = static_cast<std::int32_t>(dataGapSats_.size());
  return S_OK;
}

// The count cannot be set, because it follows from the satellite set. The set itself stays as it
// is, even for a gap of 0.
HRESULT CQCLimits::put_DataGap(std::int32_t gap, std::int32_t /*ignored*/) {
  dataGap_ = gap;
  return S_OK;
}

HRESULT CQCLimits::get_MinDiskSpace(double* value) {
  if (!value) return E_POINTER;
  *value = minDiskSpace_;
  return S_OK;
}

HRESULT CQCLimits::put_MinDiskSpace(double value) {
  minDiskSpace_ = value;
  return S_OK;
}

HRESULT CQCLimits::get_MinSensorMemory(double* value) {
  if (!value) return E_POINTER;
  *value = minSensorMemory_;
  return S_OK;
}

HRESULT CQCLimits::put_MinSensorMemory(double value) {
  minSensorMemory_ = value;
  return S_OK;
}

HRESULT CQCLimits::get_MinSensorPower(double* value) {
  if (!value) return E_POINTER;
  *value = minSensorPower_;
  return S_OK;
}

HRESULT CQCLimits::put_MinSensorPower(double value) {
  minSensorPower_ = value;
  return S_OK;
}

HRESULT CQCLimits::get_ActualToExpectedObservationRatio(double* ratio, std::int32_t* count) {
  return getRatio(actualToExpected_, ratio, count);
}
HRESULT CQCLimits::put_ActualToExpectedObservationRatio(double ratio, std::int32_t count) {
  return putRatio(actualToExpected_, ratio, count);
}
HRESULT CQCLimits::get_L2ToL1Ratio(double* ratio, std::int32_t* count) {
  return getRatio(l2ToL1_, ratio, count);
}
HRESULT CQCLimits::put_L2ToL1Ratio(double ratio, std::int32_t count) {
  return putRatio(l2ToL1_, ratio, count);
}
HRESULT CQCLimits::get_LossOfLockL1ToL1Ratio(double* ratio, std::int32_t* count) {
  return getRatio(lossOfLockL1ToL1_, ratio, count);
}
HRESULT CQCLimits::put_LossOfLockL1ToL1Ratio(double ratio, std::int32_t count) {
  return putRatio(lossOfLockL1ToL1_, ratio, count);
}
HRESULT CQCLimits::get_LossOfLockL2ToL2Ratio(double* ratio, std::int32_t* count) {
  return getRatio(lossOfLockL2ToL2_, ratio, count);
}
HRESULT CQCLimits::put_LossOfLockL2ToL2Ratio(double ratio, std::int32_t count) {
  return putRatio(lossOfLockL2ToL2_, ratio, count);
}
HRESULT CQCLimits::get_LossOfLockL2ToLossOfLockL1Ratio(double* ratio, std::int32_t* count) {
  return getRatio(lossOfLockL2ToLossOfLockL1_, ratio, count);
}
HRESULT CQCLimits::put_LossOfLockL2ToLossOfLockL1Ratio(double ratio, std::int32_t count) {
  return putRatio(lossOfLockL2ToLossOfLockL1_, ratio, count);
}

// Through the source's interface, so any implementation can be copied in; the getters'
// results are not examined.
HRESULT CQCLimits::Assign(IQCLimits* source) {
  // A null source gives E_INVALIDARG, whereas the getters answer a null pointer with E_POINTER.
  if (!source) return E_INVALIDARG;
  // The getters write straight into the members and nothing is cleared first, so a value the
  // source does not deliver keeps its old content.
  source->get_MaxSensorTemperature(&maxSensorTemperature_);
  // Brings the satellites themselves rather than their number, since the count here is derived
  // from the set.
  source->get_DataGapSats(&dataGap_, &dataGapSats_);
  source->get_MinDiskSpace(&minDiskSpace_);
  source->get_MinSensorMemory(&minSensorMemory_);
  source->get_MinSensorPower(&minSensorPower_);
  source->get_ActualToExpectedObservationRatio(&actualToExpected_.value, &actualToExpected_.count);
  source->get_L2ToL1Ratio(&l2ToL1_.value, &l2ToL1_.count);
  source->get_LossOfLockL1ToL1Ratio(&lossOfLockL1ToL1_.value, &lossOfLockL1ToL1_.count);
  source->get_LossOfLockL2ToL2Ratio(&lossOfLockL2ToL2_.value, &lossOfLockL2ToL2_.count);
  source->get_LossOfLockL2ToLossOfLockL1Ratio(&lossOfLockL2ToLossOfLockL1_.value,
                                              &lossOfLockL2ToLossOfLockL1_.count);
  return S_OK;
}

HRESULT CQCLimits::Clear() {
  maxSensorTemperature_ = 0;
  dataGap_ = 0;
  dataGapSats_.clear();
  minDiskSpace_ = 0.0;
  minSensorMemory_ = 0.0;
  minSensorPower_ = 0.0;
  // Ratios where a low value is bad start at 1.0 and those where a high value is bad start at 0.0,
  // so the first ordinary violation replaces the start value.
  actualToExpected_ = {1.0, 0};
  l2ToL1_ = {1.0, 0};
  lossOfLockL1ToL1_ = {0.0, 0};
  lossOfLockL2ToL2_ = {0.0, 0};
  lossOfLockL2ToLossOfLockL1_ = {1.0, 0};
  return S_OK;
}

HRESULT CQCLimits::get_DataGapSats(std::int32_t* gap, std::set<std::int32_t>* sats) {
  if (!gap) return E_POINTER;
  *gap = dataGap_;
  // When an object is assigned to itself, the target is this very set and there is nothing to
  // copy.
  if (sats && sats != &dataGapSats_) *sats = dataGapSats_;
  return S_OK;
}

HRESULT CQCLimits::AddDataGap(std::int32_t gap, std::int32_t threshold, std::int32_t satellite) {
  // The gap has to exceed the threshold. With a threshold of 30, a gap of 30 returns S_FALSE and
  // changes nothing. A gap of 45 is recorded with its satellite; a gap of 40 on another satellite
  // then adds that satellite but leaves the gap at 45.
  if (threshold >= gap) return S_FALSE;
  dataGap_ = std::max(dataGap_, gap);
  dataGapSats_.insert(satellite);
  return S_OK;
}

HRESULT CQCLimits::AddActualToExpectedObservationRatio(double value, double threshold) {
  return addBelowLimit(actualToExpected_, value, threshold);
}
HRESULT CQCLimits::AddL2ToL1Ratio(double value, double threshold) {
  return addBelowLimit(l2ToL1_, value, threshold);
}
HRESULT CQCLimits::AddLossOfLockL1ToL1Ratio(double value, double threshold) {
  return addAboveLimit(lossOfLockL1ToL1_, value, threshold);
}
HRESULT CQCLimits::AddLossOfLockL2ToL2Ratio(double value, double threshold) {
  return addAboveLimit(lossOfLockL2ToL2_, value, threshold);
}
// Unlike the other two loss-of-lock ratios, this one is violated by a low value, which matches its
// start of 1.0 in Clear.
HRESULT CQCLimits::AddLossOfLockL2ToLossOfLockL1Ratio(double value, double threshold) {
  return addBelowLimit(lossOfLockL2ToLossOfLockL1_, value, threshold);
}

std::uint32_t CQCLimits::GetSize() const {
  // Three satellites give 116 + 12 = 128 bytes. The size changes with the set, so it has to be
  // asked for again after a gap is added.
  return static_cast<std::uint32_t>(kFixedSize + 4 * dataGapSats_.size());
}

// The buffer must hold GetSize() bytes, which cannot be checked here. The satellites come out in
// ascending order, as the set keeps them.
bool CQCLimits::Save(std::uint8_t* buffer) const {
  if (!buffer) return false;
  std::uint8_t* at = buffer;
  basics::le::putI32(at, maxSensorTemperature_);
  basics::le::putI32(at + 4, dataGap_);
  basics::le::putU32(at + 8, static_cast<std::uint32_t>(dataGapSats_.size()));
  at += 12;
  for (std::int32_t satellite : dataGapSats_) {
    basics::le::putI32(at, satellite);
    at += 4;
  }
  basics::le::putDouble(at, minDiskSpace_);
  basics::le::putDouble(at + 8, minSensorMemory_);
  basics::le::putDouble(at + 16, minSensorPower_);
  at += 24;
  for (const Ratio* ratio : {&actualToExpected_, &l2ToL1_, &lossOfLockL1ToL1_, &lossOfLockL2ToL2_,
                             &lossOfLockL2ToLossOfLockL1_}) {
    saveRatio(at, *ratio);
    at += kRatioSize;
  }
  return true;
}

bool CQCLimits::Load(const std::uint8_t* buffer, std::size_t length, std::string* error) {
  auto cutShort = [&](std::size_t needed) {
    if (error) {
      *error = "quality-control thresholds: block cut short (" + std::to_string(needed) +
               " bytes needed, " + std::to_string(length) + " remain)";
    }
    return false;
  };
  if (!buffer) {
    if (error) *error = "quality-control thresholds: no buffer";
    return false;
  }
  // Must come before the count is read and before the subtraction below, which would wrap around
  // for a shorter block.
  if (length < kFixedSize) return cutShort(kFixedSize);
  const std::uint32_t count = basics::le::getU32(buffer + 8);
  // Dividing the remaining bytes, rather than multiplying the count, keeps a huge count from
  // overflowing the check. A length of 124 leaves 8 bytes and so allows two satellites. Bytes
  // beyond the block are accepted and ignored.
  if (count > (length - kFixedSize) / 4) return cutShort(kFixedSize + 4 * std::size_t{count});

  // Filled separately and copied over at the end, so a refused block leaves the current figures
  // alone.
  CQCLimits loaded;
  loaded.maxSensorTemperature_ = basics::le::getI32(buffer);
  loaded.dataGap_ = basics::le::getI32(buffer + 4);
  const std::uint8_t* at = buffer + 12;
  for (std::uint32_t i = 0; i < count; ++i, at += 4) loaded.dataGapSats_.insert(basics::le::getI32(at));
  // The loop has moved the position past the last satellite, which is where the doubles begin
  // whatever the count.
  loaded.minDiskSpace_ = basics::le::getDouble(at);
  loaded.minSensorMemory_ = basics::le::getDouble(at + 8);
  loaded.minSensorPower_ = basics::le::getDouble(at + 16);
  at += 24;
  // The same order as in Save; the stored ratios carry no names, so a swap would go unnoticed.
  for (Ratio* ratio : {&loaded.actualToExpected_, &loaded.l2ToL1_, &loaded.lossOfLockL1ToL1_,
                       &loaded.lossOfLockL2ToL2_, &loaded.lossOfLockL2ToLossOfLockL1_}) {
    *ratio = loadRatio(at);
    at += kRatioSize;
  }
  *this = loaded;
  return true;
}
