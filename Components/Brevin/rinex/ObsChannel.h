#pragma once
// The observations of one satellite in one epoch: per observation type a value with its
// loss-of-lock indicator and signal strength, present only for the types that were set.

#include "Components/Brevin/rinex/ObservationTypes.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

class IObsChannel {
 public:
  virtual ~IObsChannel() = default;
  virtual HRESULT get_PrnNumber(std::int32_t* prn) = 0;
  virtual HRESULT get_Values(ObservationType type, double* value, std::int32_t* lossOfLock,
                             std::int32_t* signalStrength) = 0;
};

class CObsChannel : public IObsChannel {
 public:
  CObsChannel() = default;
  CObsChannel(const CObsChannel&) = default;
  CObsChannel& operator=(const CObsChannel&) = default;
  ~CObsChannel() override = default;

  HRESULT get_PrnNumber(std::int32_t* prn) override;
  HRESULT get_Values(ObservationType type, double* value, std::int32_t* lossOfLock,
                     std::int32_t* signalStrength) override;

  HRESULT put_PrnNumber(std::int32_t prn) {
    prn_ = prn;
    return S_OK;
  }
  // A missing value pointer records the type without a usable value.
  HRESULT put_Values(ObservationType type, const double* value, std::int32_t lossOfLock,
                     std::int32_t signalStrength) {
    if (!isObservationType(type)) return E_INVALIDARG;
    records_[type] = Record{value ? *value : std::numeric_limits<double>::quiet_NaN(), lossOfLock, signalStrength};
    return S_OK;
  }
  // Drops every value; the satellite number stays.
  void Clear();

 private:
  struct Record {
    double value;
    std::int32_t lossOfLock;
    std::int32_t signalStrength;
  };
  std::int32_t prn_ = 0;
  std::array<std::optional<Record>, kObservationTypeCount> records_{};
};
