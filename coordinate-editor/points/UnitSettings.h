#pragma once
// The unit of a coordinate file: how many decimals its numbers carry and in which linear
// unit, and the factors that take each unit to metres.

#include <cstdint>

namespace mirel {

enum UnitCode : std::uint8_t { kUnitMetre = 1, kUnitUsSurveyFoot = 2, kUnitInternationalFoot = 3 };

struct UnitSettings {
  std::uint8_t decimals = 3;  // 3, 4 or 5
  std::uint8_t unit = kUnitMetre;
  friend bool operator==(const UnitSettings&, const UnitSettings&) = default;
};

// Metres per unit; 1.0 for a code that names no unit.
double UnitFactor(int unitCode);

// A stored coordinate (held in fileUnit) in the unit of settings, not rounded.
double ToOutputUnit(double value, int fileUnit, const UnitSettings& settings);

}  // namespace mirel
