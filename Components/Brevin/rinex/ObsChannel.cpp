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
  if (!record || std::isnan(record->value)) return E_FAIL;
  *value = record->value;
  *lossOfLock = record->lossOfLock;
  *signalStrength = record->signalStrength;
  return S_OK;
}

HRESULT CObsChannel::put_PrnNumber(std::int32_t prn) {
  prn_ = prn;
  return S_OK;
}

HRESULT CObsChannel::put_Values(ObservationType type, const double* value, std::int32_t lossOfLock,
                                std::int32_t signalStrength) {
  if (!isObservationType(type)) return E_INVALIDARG;
  // A missing value pointer records the type without a usable value.
  const double stored = value ? *value : std::numeric_limits<double>::quiet_NaN();
  records_[type] = Record{stored, lossOfLock, signalStrength};
  return S_OK;
}

void CObsChannel::Clear() {
  for (std::optional<Record>& record : records_) record.reset();
}
