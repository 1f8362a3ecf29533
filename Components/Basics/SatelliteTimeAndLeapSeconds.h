#pragma once
// A satellite time persisted together with the GPS leap seconds in force when it was made:
// 16 bytes, the time's 12, then the leap seconds as a signed 32-bit number.

#include "Components/Basics/IPersistData.h"
#include "Components/Basics/SattelliteTime.h"

class CSatelliteTimeAndLeapSeconds : public IPersistData {
 public:
  static constexpr int kImageSize = CTimeBase::kImageSize + 4;

  CSatelliteTimeAndLeapSeconds();
  explicit CSatelliteTimeAndLeapSeconds(bool gps);
  CSatelliteTimeAndLeapSeconds(const CSatelliteTimeAndLeapSeconds&) = default;
  CSatelliteTimeAndLeapSeconds& operator=(const CSatelliteTimeAndLeapSeconds&) = default;
  ~CSatelliteTimeAndLeapSeconds() override = default;

  bool LoadData(const BYTE* buffer, std::size_t length) override;
  void SaveData(BYTE* buffer) override;
  int getSize() override { return kImageSize; }

  CSattelliteTime& time() { return time_; }
  const CSattelliteTime& time() const { return time_; }
  long leapSeconds() const { return leapSeconds_; }

 private:
  CSattelliteTime time_;
  long leapSeconds_;
};
