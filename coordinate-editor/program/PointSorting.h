#pragma once
// The grid's column sort: a click on a heading sorts the points by that column, ascending
// or descending. Point numbers sort as whole numbers when every one of them reads as a
// non-zero integer, else as text; points without a number go to the end in their order.
// Coordinates use an exchange sort over the points that have a number (the others keep
// their places); codes and attributes sort as text without regard to case.

#include "coordinate-editor/points/PointRecord.h"

#include <vector>

namespace mirel {

// column 1 to 13; ascending false sorts descending.
void SortPoints(std::vector<PointRecord>& points, int column, bool ascending);

}  // namespace mirel
