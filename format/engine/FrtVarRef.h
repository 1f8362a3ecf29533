#pragma once
// One variable of a format string, in the order the conversions of its text consume them.

#include <cstdint>

enum FrtVarFlag : std::uint8_t {
  kFrtScaleValue = 1,    // multiply by the scale factor of the unit kind
  kFrtNoRounding = 2,    // cut surplus digits instead of rounding
  kFrtCutToWidth = 4,    // cut the converted text to the field width, keeping its right end
  kFrtAlwaysMinus = 8,   // always print a minus sign
};

struct FrtVarRef {
  std::uint16_t code = 0;       // number in the template's variable pool, 0..999
  std::uint8_t unitKind = 2;    // FrtUnitKind
  std::uint8_t valueType = 0;   // FrtValueType; the formatter writes the requested type here
  std::uint8_t unit = 0;        // 0, 1, or 10 x unit kind .. 10 x unit kind + 9
  std::uint8_t flags = kFrtScaleValue;

  friend bool operator==(const FrtVarRef&, const FrtVarRef&) = default;
};

// Whether unit is allowed for unitKind: kind 0 takes any unit; otherwise 0, 1 or a unit
// of the kind's own decade (angle 10..19, length 20..29, ...).
inline bool FrtUnitFitsKind(int unitKind, int unit) {
  return unitKind == 0 || unit == 0 || unit == 1 || (unit >= 10 * unitKind && unit <= 10 * unitKind + 9);
}
