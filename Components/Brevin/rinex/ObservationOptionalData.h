#pragma once
// Interval, leap seconds and per-satellite observation counts of an observation header.
// Kept in the conversion state file between an interrupted and a continued conversion, so
// it stores itself as a fixed 1728-byte image.

#include "Components/Brevin/rinex/ObservationTypes.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include <array>
#include <cstdint>

class IObservationOptionalData {
 public:
  virtual ~IObservationOptionalData() = default;
  virtual HRESULT get_SatObsCounter(std::int32_t prn, ObservationType type, std::int32_t* count) = 0;
  virtual HRESULT get_SatCount(std::int32_t* count) = 0;
  virtual HRESULT get_SatID(std::int32_t index, std::int32_t* prn) = 0;
  virtual HRESULT get_Interval(double* interval) = 0;
  virtual HRESULT get_LeapSeconds(std::int32_t* leapSeconds) = 0;
};

class CObservationOptionalData : public IObservationOptionalData {
 public:
  static constexpr std::uint32_t kImageSize = 1728;

  CObservationOptionalData();
  CObservationOptionalData(const CObservationOptionalData&) = default;
  CObservationOptionalData& operator=(const CObservationOptionalData&) = default;
  ~CObservationOptionalData() override = default;

  HRESULT get_SatObsCounter(std::int32_t prn, ObservationType type, std::int32_t* count) override;
  HRESULT get_SatCount(std::int32_t* count) override;
  HRESULT get_SatID(std::int32_t index, std::int32_t* prn) override;
  HRESULT get_Interval(double* interval) override;
  HRESULT get_LeapSeconds(std::int32_t* leapSeconds) override;

  HRESULT IncrementSatObsCounter(std::int32_t prn, ObservationType type) {
    if (prn < 1 || prn > kMaxSatellite || !isObservationType(type)) return E_INVALIDARG;
    ++counts_[prn][type];
    return S_OK;
  }
  // 0, negative and NaN all leave the interval unset.
  HRESULT put_Interval(double interval);
  HRESULT put_LeapSeconds(std::int32_t leapSeconds);
  void Clear();

  std::uint32_t GetSize() const { return kImageSize; }
  int Save(unsigned char* buffer) const;
  int Load(const unsigned char* buffer);

 private:
  bool hasCounts(int prn) const;

  std::array<std::array<std::int32_t, kObservationTypeCount>, kMaxSatellite + 1> counts_{};
  double interval_;
  std::int32_t leapSeconds_ = -1;
};
