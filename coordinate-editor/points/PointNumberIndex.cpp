#include "coordinate-editor/points/PointNumberIndex.h"

namespace mirel {

std::vector<std::size_t> PointNumberIndex::find(const std::vector<PointRecord>& points, std::string_view number) {
  // A list that shrank is not the one indexed: it is indexed again.
  if (indexed_ > points.size()) clear();
  for (; indexed_ < points.size(); ++indexed_) {
    ++pointsRead_;
    positions_[std::string(fieldText(points[indexed_].pointNumber))].push_back(indexed_);
  }
  const auto found = positions_.find(std::string(number));
  if (found == positions_.end()) return {};
  std::vector<std::size_t> matching;
  for (const std::size_t at : found->second) {
    ++pointsRead_;
    // A point renumbered since it was indexed is no longer this number's.
    if (fieldText(points[at].pointNumber) == number) matching.push_back(at);
  }
  return matching;
}

void PointNumberIndex::clear() {
  positions_.clear();
  indexed_ = 0;
}

}  // namespace mirel
