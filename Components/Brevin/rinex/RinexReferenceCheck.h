#pragma once
// Whether an observation file can serve as reference data for a time window and a position:
// read as text from its header to its end, without keeping anything.

#include <cstdint>
#include <string>

namespace RinexRaw {

struct _REFERENCE_DATA_FILTER_CRITERIA {
  enum Flags : std::uint32_t {
    kCheckPosition = 1,
    kCheckDuration = 2,
    kWindowStart = 4,
    kWindowEnd = 8,
    kCovering = 0x100,
    kInside = 0x200,
    kOverlapping = 0x400,
  };
  std::uint32_t flags = 0;
  double x = 0.0, y = 0.0, z = 0.0;  // reference position, metres
  double largestDistance = 0.0;      // metres
  double shortestDuration = 0.0;     // days
  double windowStart = 0.0;          // Modified Julian Date
  double windowEnd = 0.0;
};

// 1 when the file was read to its end without rejection, at least two epochs counted and the
// last lies after the first; 0 otherwise (also for a file that cannot be read).
int ChkForReferenceData(const std::string& path, const _REFERENCE_DATA_FILTER_CRITERIA& criteria);

}  // namespace RinexRaw
