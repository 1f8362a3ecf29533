#pragma once
// The printed point list: how many points fit a page and the text of each line (file and
// date lines, column titles, rule, one line per point, the page number).

#include "coordinate-editor/points/PointRecord.h"
#include "coordinate-editor/points/UnitSettings.h"

#include <string>
#include <vector>

namespace mirel {

// Lines left for points below the header: page height / line height - 13, at least 1 (a
// page too small for the header still prints one point).
int LinesPerPage(int pageHeight, int lineHeight);
// Pages for count points, rounded up, at least 1.
int PageCount(int pointCount, int linesPerPage);

// text right-aligned in 16 characters (cut to its last 16).
std::string RightAligned16(const std::string& text);
// The titles (each without trailing blanks) right-aligned and joined.
std::string TitleLine(const std::vector<std::string>& titles);
inline constexpr const char* kRuleLine =
    "---------------- --------------- --------------- --------------- ----------------";
// A point's line: number, Y, X, H and the code; coordinates the point has, converted from
// fileUnit to the display unit and written with the display's decimals.
std::string PointLine(const PointRecord& point, int fileUnit, const UnitSettings& display);
std::string PageNumberLine(int page);

}  // namespace mirel
