#pragma once
// Thresholds of the quality check and, in a second role, the worst values that violated them.
// IQCLimits is the interface clients hand records through; CQCLimits its one implementation.
// The order of the virtual operations is part of the interface with the clients.

#include "Components/Brevin/rinex/StatusCodes.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

class IQCLimits {
 public:
  virtual ~IQCLimits() = default;

  virtual HRESULT get_MaxSensorTemperature(std::int32_t* value) = 0;
  virtual HRESULT put_MaxSensorTemperature(std::int32_t value) = 0;
  virtual HRESULT get_DataGap(std::int32_t* gap, std::int32_t* count) = 0;
  virtual HRESULT put_DataGap(std::int32_t gap, std::int32_t ignored) = 0;
  virtual HRESULT get_MinDiskSpace(double* value) = 0;
  virtual HRESULT put_MinDiskSpace(double value) = 0;
  virtual HRESULT get_MinSensorMemory(double* value) = 0;
  virtual HRESULT put_MinSensorMemory(double value) = 0;
  virtual HRESULT get_MinSensorPower(double* value) = 0;
  virtual HRESULT put_MinSensorPower(double value) = 0;
  virtual HRESULT get_ActualToExpectedObservationRatio(double* ratio, std::int32_t* count) = 0;
  virtual HRESULT put_ActualToExpectedObservationRatio(double ratio, std::int32_t count) = 0;
  virtual HRESULT get_L2ToL1Ratio(double* ratio, std::int32_t* count) = 0;
  virtual HRESULT put_L2ToL1Ratio(double ratio, std::int32_t count) = 0;
  virtual HRESULT get_LossOfLockL1ToL1Ratio(double* ratio, std::int32_t* count) = 0;
  virtual HRESULT put_LossOfLockL1ToL1Ratio(double ratio, std::int32_t count) = 0;
  virtual HRESULT get_LossOfLockL2ToL2Ratio(double* ratio, std::int32_t* count) = 0;
  virtual HRESULT put_LossOfLockL2ToL2Ratio(double ratio, std::int32_t count) = 0;
  virtual HRESULT get_LossOfLockL2ToLossOfLockL1Ratio(double* ratio, std::int32_t* count) = 0;
  virtual HRESULT put_LossOfLockL2ToLossOfLockL1Ratio(double ratio, std::int32_t count) = 0;
  virtual HRESULT Assign(IQCLimits* source) = 0;
  virtual HRESULT Clear() = 0;
  virtual HRESULT get_DataGapSats(std::int32_t* gap, std::set<std::int32_t>* sats) = 0;
  // S_OK when the gap exceeded the threshold and was recorded, S_FALSE when not.
  virtual HRESULT AddDataGap(std::int32_t gap, std::int32_t threshold, std::int32_t satellite) = 0;
  virtual HRESULT AddActualToExpectedObservationRatio(double value, double threshold) = 0;
  virtual HRESULT AddL2ToL1Ratio(double value, double threshold) = 0;
  virtual HRESULT AddLossOfLockL1ToL1Ratio(double value, double threshold) = 0;
  virtual HRESULT AddLossOfLockL2ToL2Ratio(double value, double threshold) = 0;
  virtual HRESULT AddLossOfLockL2ToLossOfLockL1Ratio(double value, double threshold) = 0;
};

class CQCLimits : public IQCLimits {
 public:
  CQCLimits();

  HRESULT get_MaxSensorTemperature(std::int32_t* value) override;
  HRESULT put_MaxSensorTemperature(std::int32_t value) override;
  HRESULT get_DataGap(std::int32_t* gap, std::int32_t* count) override;
  // The second argument is accepted and ignored: the satellite set changes only by AddDataGap.
  HRESULT put_DataGap(std::int32_t gap, std::int32_t ignored) override;
  HRESULT get_MinDiskSpace(double* value) override;
  HRESULT put_MinDiskSpace(double value) override;
  HRESULT get_MinSensorMemory(double* value) override;
  HRESULT put_MinSensorMemory(double value) override;
  HRESULT get_MinSensorPower(double* value) override;
  HRESULT put_MinSensorPower(double value) override;
  HRESULT get_ActualToExpectedObservationRatio(double* ratio, std::int32_t* count) override;
  HRESULT put_ActualToExpectedObservationRatio(double ratio, std::int32_t count) override;
  HRESULT get_L2ToL1Ratio(double* ratio, std::int32_t* count) override;
  HRESULT put_L2ToL1Ratio(double ratio, std::int32_t count) override;
  HRESULT get_LossOfLockL1ToL1Ratio(double* ratio, std::int32_t* count) override;
  HRESULT put_LossOfLockL1ToL1Ratio(double ratio, std::int32_t count) override;
  HRESULT get_LossOfLockL2ToL2Ratio(double* ratio, std::int32_t* count) override;
  HRESULT put_LossOfLockL2ToL2Ratio(double ratio, std::int32_t count) override;
  HRESULT get_LossOfLockL2ToLossOfLockL1Ratio(double* ratio, std::int32_t* count) override;
  HRESULT put_LossOfLockL2ToLossOfLockL1Ratio(double ratio, std::int32_t count) override;
  HRESULT Assign(IQCLimits* source) override;
  HRESULT Clear() override;
  HRESULT get_DataGapSats(std::int32_t* gap, std::set<std::int32_t>* sats) override;
  HRESULT AddDataGap(std::int32_t gap, std::int32_t threshold, std::int32_t satellite) override;
  HRESULT AddActualToExpectedObservationRatio(double value, double threshold) override;
  HRESULT AddL2ToL1Ratio(double value, double threshold) override;
  HRESULT AddLossOfLockL1ToL1Ratio(double value, double threshold) override;
  HRESULT AddLossOfLockL2ToL2Ratio(double value, double threshold) override;
  HRESULT AddLossOfLockL2ToLossOfLockL1Ratio(double value, double threshold) override;

  // Reads the stored form from the first length bytes of buffer, never beyond. False, with the
  // record unchanged, for a null buffer or a record cut short; error then names the block.
  bool Load(const std::uint8_t* buffer, std::size_t length, std::string* error = nullptr);
  // Writes GetSize() bytes; false for a null buffer.
  bool Save(std::uint8_t* buffer) const;
  std::uint32_t GetSize() const;

  struct Ratio {
    double value = 0.0;
    std::int32_t count = 0;
  };

 private:
  std::int32_t maxSensorTemperature_ = 0;
  std::int32_t dataGap_ = 0;
  std::set<std::int32_t> dataGapSats_;
  double minDiskSpace_ = 0.0;
  double minSensorMemory_ = 0.0;
  double minSensorPower_ = 0.0;
  Ratio actualToExpected_;
  Ratio l2ToL1_;
  Ratio lossOfLockL1ToL1_;
  Ratio lossOfLockL2ToL2_;
  Ratio lossOfLockL2ToLossOfLockL1_;
};
