#pragma once
// What the point readers fill and the writers read: the points in grid order, the unit
// settings of the file, and the unit in which the points' coordinates are held.

#include "coordinate-editor/points/PointRecord.h"
#include "coordinate-editor/points/UnitSettings.h"

#include <cstdint>
#include <vector>

namespace mirel {

struct PointFileContents {
  std::vector<PointRecord> m_points;
  UnitSettings m_unitSettings;
  std::uint8_t m_nFileUnit = kUnitMetre;
};

}  // namespace mirel
