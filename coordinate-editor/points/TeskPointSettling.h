#pragma once
// After a Tesk file is read, each point's coordinate state and coordinates are settled from
// the coordinate words it had: words 81-83 first, words 84-86 when 81 or 82 is missing and
// there is no height, and otherwise the state reached while the words were read.

#include "coordinate-editor/points/PointRecord.h"

namespace mirel {

void settleTeskPoint(PointRecord& point);

}  // namespace mirel
