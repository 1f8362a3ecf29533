#pragma once
// The main points of a horizontal alignment: for each intersection point with a circular
// curve and transition curves (clothoids) of lengths L1 and L2, the start of the entry
// transition (TS), of the circle (SC), of the exit transition (CS) and of the following
// straight (ST). Angles are azimuths from +X toward +Y; π is 3.141592653589 throughout, as
// the instrument's programs compute it.

#include "road-alignment/engine/AlignmentRecords.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvo {

inline constexpr double kPi = 3.141592653589;
inline constexpr double kSeriesTolerance = 0.0001;
inline constexpr const char* kInfiniteRadius = "99999999.999";

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

// Local coordinates of the end of a clothoid of length L ending in radius R.
PlanePoint ClothoidOffsets(double length, double radius);
// "ddd.mmss" to radians; 35.2418 is 35° 24′ 18″.
double ParseDmsAngle(std::string_view text);
double Azimuth(double xa, double ya, double xb, double yb);
double Distance(double xa, double ya, double xb, double yb);

struct IntersectionPoint {
  double chainage = 0.0, x = 0.0, y = 0.0;
  std::string deflection;  // the cell text, read by ParseDmsAngle
  double radius = 0.0, entryLength = 0.0, exitLength = 0.0;
};
// The numbers of a row of the intersection-point table (leading numeric parts, else 0).
IntersectionPoint intersectionPointOf(const RowCells& cells);

// The four candidate rows (chainage, type name, radius, X, Y) in the order TS, SC, CS, ST,
// or nothing when the point has a radius but no deflection (no tangent exists), when a
// transition curve has a negative length (its main points would lie behind the ones before
// them), when its transition curves together turn more than the deflection (the circular arc would have a
// negative length and the main points would run backwards), or when a result is not finite.
std::optional<std::array<RowCells, 4>> ComputeMainPoints(const IntersectionPoint& point, double previousX,
                                                         double previousY);

// Orders rows by the numeric value of their chainage (cell 0), stable.
void SortIntersectionPoints(std::vector<RowCells>& rows);
// Appends candidate to the main points, or overwrites the last row when the candidate's
// chainage does not advance beyond it.
void AppendMainPoint(std::vector<RowCells>& mainPoints, const RowCells& candidate);

// Why ComputeMainPoints gives nothing for a point (a text id), or 0 when it computes.
unsigned mainPointRefusal(const IntersectionPoint& point);

struct MainPointRun {
  std::vector<RowCells> mainPoints;
  // 0 when every point was computed; else the row (from 1, in sorted order) that stopped
  // the run and the text id of the reason; mainPoints is then empty. Two neighbours at the
  // same place (no tangent between them) stop it at the second, with the first in
  // earlierRow.
  std::size_t failedRow = 0;
  std::size_t earlierRow = 0;
  unsigned failure = 0;
  // goOn said no: mainPoints is empty.
  bool stopped = false;
};
// The "=>" command on a table of at least two rows, which it sorts. goOn (when given) hears
// how many of the points are done before each point and once all are, and stops the run by
// answering false.
MainPointRun computeAllMainPoints(std::vector<RowCells>& intersectionPoints,
                                  const std::function<bool(std::size_t done, std::size_t total)>& goOn = {});

}  // namespace halvo
