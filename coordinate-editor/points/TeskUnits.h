#pragma once
// Units of Tesk point files: the unit digit of a coordinate word and the integer a word
// carries for a stored coordinate.

#include "coordinate-editor/points/UnitSettings.h"

#include <optional>

namespace mirel {

// The settings a unit digit stands for; empty for a digit outside the table.
std::optional<UnitSettings> DecodeTeskUnit(char digit);

// The unit a Tesk file is written in for these settings. US survey foot with 5 decimals,
// the international foot and unknown codes have no unit digit: such files are written in
// metres with the same decimals (3 to 5), so every word states the unit of its number.
UnitSettings TeskOutputUnit(const UnitSettings& settings);
// The unit digit of TeskOutputUnit(settings).
char EncodeTeskUnit(const UnitSettings& settings);

// floor(value in the output unit x 10^decimals + 0.5), for a value held in fileUnit.
double ScaleToFileUnits(double value, int fileUnit, const UnitSettings& settings);

}  // namespace mirel
