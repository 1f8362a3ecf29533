#pragma once
// An observation epoch as the decimator sees it. The converters implement it over their
// records; the order of the virtual operations is part of the interface with them.

#include "Components/Basics/LossOfLockDetector.h"

class IObsLossOfLock {
 public:
  IObsLossOfLock() = default;
  IObsLossOfLock(const IObsLossOfLock&) = default;
  IObsLossOfLock& operator=(const IObsLossOfLock&) = default;
  virtual ~IObsLossOfLock() = default;

  // The epoch's time tag (milliseconds of the GPS week in the converters).
  virtual bool GetTime(unsigned long& timeTag) = 0;
  // When the detector holds marks: sets the epoch's own loss of lock of every marked
  // satellite and frequency, then clears the detector.
  virtual void ApplyLossOfLock(CLossOfLockDetector& detector) = 0;
  // Marks every satellite and frequency of the epoch that lost lock.
  virtual void StoreLossOfLock(CLossOfLockDetector& detector) = 0;
};
