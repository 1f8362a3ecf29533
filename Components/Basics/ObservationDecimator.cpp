/*
 * Tests each time tag against the period and collects marks from the epochs it drops. IsValidObs
 * only fills the store, so the caller follows a passing result with UpdateLossOfLock.
 */
#include "Components/Basics/ObservationDecimator.h"

#include "Components/Basics/LittleEndian.h"

namespace {
// Zero must stay excluded because IsValidObs divides by the period.
bool isValidPeriod(unsigned long period) { return period >= 1 && period <= CObservationDecimator::kMaxPeriod; }
}  // namespace

bool CObservationDecimator::SetDecimationPeriod(unsigned long period) {
  if (!isValidPeriod(period)) return false;
  if (period != period_) store_.Clear();
  period_ = period;
  return true;
}

bool CObservationDecimator::IsValidObs(IObsLossOfLock& obs) {
  unsigned long timeTag = 0;
  obs.GetTime(timeTag);
  // With period 30000, tag 60000 passes while 45000 is dropped and its marks stored.
  if (timeTag % period_ == 0) return true;
  obs.StoreLossOfLock(store_);
  return false;
}

void CObservationDecimator::UpdateLossOfLock(IObsLossOfLock& obs) { obs.ApplyLossOfLock(store_); }

bool CObservationDecimator::LoadData(const BYTE* buffer, std::size_t size) {
  if (!buffer) return false;
  store_.Clear();
  if (size < 4) return false;
  const unsigned long period = basics::le::getU32(buffer);
  if (!isValidPeriod(period)) return false;
  if (!store_.LoadData(buffer + 4, size - 4)) return false;
  // Assigned last, so a refused image cannot change the period.
  period_ = period;
  return true;
}

void CObservationDecimator::SaveData(BYTE* buffer) {
  if (!buffer) return;
  basics::le::putU32(buffer, static_cast<std::uint32_t>(period_));
  store_.SaveData(buffer + 4);
}
