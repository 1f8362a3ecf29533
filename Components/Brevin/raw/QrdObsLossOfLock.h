#pragma once
// Observation records of both raw generations as the decimator sees them: the epoch's time,
// and the lock bits of its channels as loss-of-lock marks (stored from a dropped epoch,
// applied to the next kept one by clearing the channel's lock bit). Each view works on a copy
// of the record that the sink then converts.

#include "Components/Basics/ObsLossOfLock.h"
#include "Components/Brevin/raw/NavraC.h"
#include "Components/Brevin/raw/NavraG.h"

// Older compact record: L1 block (0x01) with lock bit 0x200, L2 block (0x10) with 0x400.
class CQrdObsCompLossOfLock : public IObsLossOfLock {
 public:
  explicit CQrdObsCompLossOfLock(NavraC::_OBSERVATION_COMP& record) : record_(record) {}
  bool GetTime(unsigned long& timeTag) override;
  void ApplyLossOfLock(CLossOfLockDetector& detector) override;
  void StoreLossOfLock(CLossOfLockDetector& detector) override;

 private:
  NavraC::_OBSERVATION_COMP& record_;
};

// Older full record: channels with a measurement (0x80), on L2 when 0x40, lock bit 0x400.
class CQrdObsFullLossOfLock : public IObsLossOfLock {
 public:
  explicit CQrdObsFullLossOfLock(NavraC::_OBSERVATION_FULL& record) : record_(record) {}
  bool GetTime(unsigned long& timeTag) override;
  void ApplyLossOfLock(CLossOfLockDetector& detector) override;
  void StoreLossOfLock(CLossOfLockDetector& detector) override;

 private:
  NavraC::_OBSERVATION_FULL& record_;
};

// Newer record: every channel, on L2 when 0x40, lock bit 0x400.
class CQrd4ObservationLossOfLock : public IObsLossOfLock {
 public:
  explicit CQrd4ObservationLossOfLock(NavraG::_OBSERVATION& record) : record_(record) {}
  bool GetTime(unsigned long& timeTag) override;
  void ApplyLossOfLock(CLossOfLockDetector& detector) override;
  void StoreLossOfLock(CLossOfLockDetector& detector) override;

 private:
  NavraG::_OBSERVATION& record_;
};
