/*
 * Reads one satellite's stored observations and drops them again, keeping "no value" apart from a
 * bad argument.
 */
#include "Components/Brevin/rinex/ObsChannel.h"

#include <cmath>
#include <limits>

HRESULT CObsChannel::get_PrnNumber(std::int32_t* prn) {
  if (!prn) return E_POINTER;
  *prn = prn_;
  return S_OK;
}

HRESULT CObsChannel::get_Values(ObservationType type, double* value, std::int32_t* lossOfLock,
                                std::int32_t* signalStrength) {
  if (!value || !lossOfLock || !signalStrength) return E_POINTER;
  if (!isObservationType(type)) return E_INVALIDARG;
  const std::optional<Record>& record = records_[type];
  // Covers both a type never put and one put with a null value pointer, which is stored as NaN.
  if (!record || std::isnan(record->value)) return E_FAIL;
  *value = record->value;
  *lossOfLock = record->lossOfLock;
  *signalStrength = record->signalStrength;
  return S_OK;
}

void CObsChannel::Clear() {
  for (std::optional<Record>& record : records_) record.reset();
}
