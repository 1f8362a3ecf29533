/*
 * Maps unit settings to and from a word's unit digit; settings without a digit take one metre
 * fallback, so digit and scaled number agree.
 */
#include "coordinate-editor/points/TeskUnits.h"

#include "coordinate-editor/points/TeskWord.h"

#include <algorithm>

namespace mirel {

std::optional<UnitSettings> DecodeTeskUnit(char digit) { return tesk::decodeUnitDigit(digit); }

UnitSettings TeskOutputUnit(const UnitSettings& settings) {
  if (tesk::encodeUnitDigit(settings)) return settings;
  const auto decimals = static_cast<std::uint8_t>(std::clamp<int>(settings.decimals, 3, 5));
  return UnitSettings{decimals, kUnitMetre};
}

// The dereference holds: the fallback is metres with 3 to 5 decimals, and the digit table has all
// three.
char EncodeTeskUnit(const UnitSettings& settings) { return *tesk::encodeUnitDigit(TeskOutputUnit(settings)); }

double ScaleToFileUnits(double value, int fileUnit, const UnitSettings& settings) {
  const UnitSettings output = TeskOutputUnit(settings);
  return tesk::scaleToWordUnits(ToOutputUnit(value, fileUnit, output), output.decimals);
}

}  // namespace mirel
