#pragma once
// The result of one DCB scan: bias and RMS per GPS PRN (index 0 unused, NaN where the file
// has no value), the system type of the file and its validity window.

#include "Components/Basics/GPSTime.h"

#include <cstdint>

class IDcbData {
 public:
  IDcbData() = default;
  IDcbData(const IDcbData&) = default;
  IDcbData& operator=(const IDcbData&) = default;
  virtual ~IDcbData() = default;
  virtual std::int32_t GetSystemType(std::int32_t* type) = 0;
  virtual std::int32_t GetBiases(float** values, std::int32_t* count) = 0;
  virtual std::int32_t GetBiasRms(float** values, std::int32_t* count) = 0;
  virtual std::int32_t GetValidity(CGPSTime& start, CGPSTime& end) = 0;
};

class CDcbDataContainer : public IDcbData {
 public:
  static constexpr std::int32_t kValueCount = 33;
  enum { kSystemUnknown = 0, kSystemGPS = 1, kSystemGNSS = 2 };

  CDcbDataContainer();
  // 0; the type is 1 for a "GPS" file, 2 for a "GNSS" file, 0 before a scan.
  std::int32_t GetSystemType(std::int32_t* type) override;
  // 1 when values is null; else the array (nanoseconds, indexed by PRN) and 33, result 0.
  std::int32_t GetBiases(float** values, std::int32_t* count) override;
  std::int32_t GetBiasRms(float** values, std::int32_t* count) override;
  std::int32_t GetValidity(CGPSTime& start, CGPSTime& end) override;

  void SetSystemType(std::int32_t type) { systemType_ = type; }
  void SetValue(std::int32_t prn, float bias, float rms);
  void SetValidity(const CGPSTime& start, const CGPSTime& end);

 private:
  float biases_[kValueCount];
  float rms_[kValueCount];
  std::int32_t systemType_ = kSystemUnknown;
  CGPSTime validFrom_;
  CGPSTime validUntil_;
};
