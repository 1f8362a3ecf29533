/*
 * Rounds a span's days to whole seconds for the part getters, clamping before the cast.
 */
#include "Nvx/Dll/NvxTimeSpanTypes.h"

#include <cmath>
#include <limits>

int64_t COleDateTimeSpan::GetRoundedSeconds() const {
  const double seconds = span_ * 86400.0;
  const double rounded = seconds < 0 ? std::ceil(seconds - 0.5) : std::floor(seconds + 0.5);
  // NaN would pass both limit tests below and reach an undefined cast.
  if (std::isnan(rounded)) return 0;
  if (rounded >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (rounded <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(rounded);
}
