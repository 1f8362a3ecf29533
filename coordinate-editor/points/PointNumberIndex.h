#pragma once
// The positions of a point list's points by point number, so that a record naming a point
// (an Ivra file's point information) finds every point of that number without reading the
// whole list. The index follows a list that only grows: points appended since the last
// look-up are indexed at the next one.

#include "coordinate-editor/points/PointRecord.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mirel {

class PointNumberIndex {
 public:
  // The positions in points of the points numbered number, in list order.
  std::vector<std::size_t> find(const std::vector<PointRecord>& points, std::string_view number);
  // Forgets the list (the next look-up indexes it from its first point); the count of points
  // read stays.
  void clear();
  // The point records whose number the index has read since it was made: each point of a
  // list is read once when it is indexed and once per look-up that finds it.
  std::size_t pointsRead() const { return pointsRead_; }

 private:
  std::unordered_map<std::string, std::vector<std::size_t>> positions_;
  std::size_t indexed_ = 0;
  std::size_t pointsRead_ = 0;
};

}  // namespace mirel
