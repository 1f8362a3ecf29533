#pragma once
// The data check of the grid: which rows hold points that cannot be saved, and the list of
// their row numbers as the messages show it.

#include "coordinate-editor/points/PointRecord.h"

#include <string>
#include <vector>

namespace mirel {

// What the check looks at in one grid row: the texts of the coordinate cells and the point.
struct CheckedRow {
  bool hasX = false;
  bool hasY = false;
  bool hasH = false;
  const PointRecord* point = nullptr;
};

// A point with a number needs X and Y together or H; one without a number must be all zero.
bool IsBadRow(const CheckedRow& row);
// The 1-based numbers of the bad rows, in order.
std::vector<int> BadRows(const std::vector<CheckedRow>& rows);
// The first 100 numbers as "1, 2, 3  " (the last comma made a blank), then "..." when more.
std::string BadRowList(const std::vector<int>& rows);
bool IsAllZero(const PointRecord& point);

}  // namespace mirel
