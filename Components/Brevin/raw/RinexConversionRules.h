#pragma once
// The small rules of the raw-to-RINEX conversion driver, each free of the driver's state:
// scan bits of the requested types, the automatic name kind, the antenna height reduction,
// safe file-name parts and the epoch flags of static and kinematic data.

#include "Components/Brevin/raw/QrdTrack.h"
#include "Components/Brevin/rinex/ObservationTypes.h"

#include <cstdint>
#include <set>

// The scan's observation bits of the requested types: C1 or P1 0x040, L1 0x020, D1 0x080,
// L2 0x100, P2 0x200, D2 0x400.
std::uint32_t ScanObservationBits(const std::set<ObservationType>& types);

// Name kind of an automatic file name from the first and last epoch: 1 (with minutes) when
// both lie in the same half hour of the week and less than 1800 s apart, 2 (hourly) when in
// the same half day and less than 43200 s apart, else 3 (daily).
int AutomaticNameKind(std::uint32_t firstWeek, std::uint32_t firstMs, std::uint32_t lastWeek, std::uint32_t lastMs);

// The antenna height above the marker: vertical readings plus the vertical offset; slant
// readings reduced by the horizontal offset first. False (height unchanged) when a needed
// value is missing.
bool ReducedAntennaHeight(const CQrdTrack::AntennaData& antenna, double& height);

// A text from raw data made fit to be part of a file name: path separators, "..", control
// characters and the characters Windows names refuse become "_".
CString SafeFileNamePart(const CString& text);

// The epoch flags that mark the change between static and kinematic data.
class CStaticStateTracker {
 public:
  enum Event { None = 0, Kinematic = 2, Static = 3 };

  // The event an epoch with this static bit starts. A set kinematic switch forces "kinematic"
  // once and is cleared.
  Event Next(std::int32_t isStatic, int& kinematicSwitch);

  std::int32_t lastStatic = -1;
};
