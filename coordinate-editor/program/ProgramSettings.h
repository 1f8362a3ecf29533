#pragma once
// The coordinate editor's own settings: the display unit and decimals in the program's
// profile ("Units", "Linear" as "unit/decimals"), and the shown column groups of the grid
// in Mirel.INI ("UsedColumns", "Column1Used" to "Column13Used").

#include "coordinate-editor/points/UnitSettings.h"

#include <array>

namespace mirel {

inline constexpr int kGridColumns = 13;
using ColumnFlags = std::array<bool, kGridColumns>;  // element 0 is column 1

// Unit 1 and 3 decimals for what is missing or unreadable.
UnitSettings ReadUnitSettings();
void WriteUnitSettings(const UnitSettings& settings);

// Reads into flags: columns 1 to 5 are switched on by a stored 1 or a missing key, columns
// 6 to 13 by a stored 1 only; nothing read switches a column off.
void ReadColumnFlags(ColumnFlags& flags);
void WriteColumnFlags(const ColumnFlags& flags);

}  // namespace mirel
