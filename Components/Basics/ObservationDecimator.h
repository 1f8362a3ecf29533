#pragma once
// Thins observation epochs to those whose time tag is a multiple of the period, carrying the
// loss-of-lock marks of dropped epochs over to the next epoch that passes, so that thinning
// loses no mark.

#include "Components/Basics/LossOfLockDetector.h"
#include "Components/Basics/ObsLossOfLock.h"
#include "Components/Basics/WinTypes.h"

#include <cstddef>

class CObservationDecimator {
 public:
  static constexpr unsigned long kMaxPeriod = 60000;

  CObservationDecimator() = default;
  CObservationDecimator(const CObservationDecimator&) = default;
  CObservationDecimator& operator=(const CObservationDecimator&) = default;
  virtual ~CObservationDecimator() = default;

  // 1 to 60 000; a different period forgets the collected marks.
  bool SetDecimationPeriod(unsigned long period);
  unsigned long GetDecimationPeriod() const { return period_; }

  // True when the epoch passes; a dropped epoch's marks are kept for the next one.
  bool IsValidObs(IObsLossOfLock& obs);
  // Hands the kept marks to an epoch that passed.
  void UpdateLossOfLock(IObsLossOfLock& obs);
  bool IsLossOfLock() { return store_.IsLossOfLock(); }
  void Clear() { store_.Clear(); }

  // Image: 4-byte period, then the marks. An image with a period outside 1..60 000 or more
  // marks than size bytes hold is refused and leaves the period as it was and no marks.
  bool LoadData(const BYTE* buffer, std::size_t size);
  void SaveData(BYTE* buffer);
  int getSize() { return 4 + store_.getSize(); }

 private:
  unsigned long period_ = 1;
  CLossOfLockDetector store_;
};
