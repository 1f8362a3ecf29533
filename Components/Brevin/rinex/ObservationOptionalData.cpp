/*
 * Keeps observation counts per satellite and type, together with the interval and leap seconds. A
 * satellite is regarded as present when one of its counts is not zero, and the satellite total and
 * list are worked out from the table at each call. Save and Load carry the whole state as one byte
 * image in the same field order.
 */
#include "Components/Brevin/rinex/ObservationOptionalData.h"

#include "Components/Basics/LittleEndian.h"

#include <cmath>
#include <limits>

namespace le = basics::le;

CObservationOptionalData::CObservationOptionalData() { Clear(); }

HRESULT CObservationOptionalData::get_SatObsCounter(std::int32_t prn, ObservationType type, std::int32_t* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (prn < 1 || prn > kMaxSatellite || !isObservationType(type)) return E_INVALIDARG;
  *count = counts_[prn][type];
  return S_OK;
}

HRESULT CObservationOptionalData::get_SatCount(std::int32_t* count) {
  if (!count) return E_POINTER;
  std::int32_t satellites = 0;
  for (int prn = 1; prn <= kMaxSatellite; ++prn) satellites += hasCounts(prn) ? 1 : 0;
  *count = satellites;
  return S_OK;
}

// The index counts present satellites, not numbers: with counts for 4 and 9, index 0 gives 4 and
// index 1 gives 9. Index 2 is in range but finds nothing, so it returns E_FAIL with prn at -1.
HRESULT CObservationOptionalData::get_SatID(std::int32_t index, std::int32_t* prn) {
  if (!prn) return E_POINTER;
  *prn = -1;
  if (index < 0 || index >= kMaxSatellite) return E_INVALIDARG;
  std::int32_t seen = 0;
  for (int satellite = 1; satellite <= kMaxSatellite; ++satellite) {
    if (!hasCounts(satellite)) continue;
    // Compares before counting up, so the first satellite present matches index 0.
    if (seen++ == index) {
      *prn = satellite;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT CObservationOptionalData::get_Interval(double* interval) {
  if (!interval) return E_POINTER;
  *interval = interval_;
  return std::isnan(interval_) ? E_FAIL : S_OK;
}

HRESULT CObservationOptionalData::get_LeapSeconds(std::int32_t* leapSeconds) {
  if (!leapSeconds) return E_POINTER;
  *leapSeconds = leapSeconds_;
  return leapSeconds_ < 0 ? E_FAIL : S_OK;
}

HRESULT CObservationOptionalData::put_Interval(double interval) {
  // Zero, negative numbers and NaN all fail the comparison and are stored as unset.
  interval_ = interval > 0.0 ? interval : std::numeric_limits<double>::quiet_NaN();
  return S_OK;
}

HRESULT CObservationOptionalData::put_LeapSeconds(std::int32_t leapSeconds) {
  leapSeconds_ = leapSeconds;
  return S_OK;
}

void CObservationOptionalData::Clear() {
  for (auto& row : counts_) row.fill(0);
  interval_ = std::numeric_limits<double>::quiet_NaN();
  leapSeconds_ = -1;
}

// The caller provides room for 12 bytes plus 4 for each count, as no length is passed.
int CObservationOptionalData::Save(unsigned char* buffer) const {
  if (!buffer) return 0;
  le::putI32(buffer, leapSeconds_);
  le::putDouble(buffer + 4, interval_);
  // The counts start after the 4-byte leap seconds and the 8-byte interval: 4 + 8 = 12.
  unsigned char* at = buffer + 12;
  for (const auto& row : counts_) {
    for (std::int32_t count : row) {
      le::putI32(at, count);
      at += 4;
    }
  }
  return 1;
}

int CObservationOptionalData::Load(const unsigned char* buffer) {
  if (!buffer) return 0;
  leapSeconds_ = le::getI32(buffer);
  interval_ = le::getDouble(buffer + 4);
  const unsigned char* at = buffer + 12;
  // Walks the table in the order Save used; a change in its dimensions would shift the counts of
  // an existing image.
  for (auto& row : counts_) {
    for (std::int32_t& count : row) {
      count = le::getI32(at);
      at += 4;
    }
  }
  return 1;
}

// Uses prn as a direct row index without a check, so callers must keep it within the table.
bool CObservationOptionalData::hasCounts(int prn) const {
  for (std::int32_t count : counts_[prn]) {
    if (count != 0) return true;
  }
  return false;
}
