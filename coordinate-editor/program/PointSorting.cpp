#include "coordinate-editor/program/PointSorting.h"

#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <string>
#include <strings.h>
#include <utility>

namespace mirel {
namespace {

std::string keyText(const PointRecord& point, int column) {
  if (column == 1) return std::string(fieldText(point.pointNumber));
  if (column == 5) return std::string(fieldText(point.code));
  return std::string(fieldText(point.attributes[column - 6]));
}

double coordinate(const PointRecord& point, int column) {
  if (column == 2) return point.x;
  if (column == 3) return point.y;
  return point.h;
}

// The whole number read from the text's leading digits; 0 when it has none.
long leadingInteger(const std::string& text) { return platform::text::crtAtol(text); }

template <typename Key>
bool before(const Key& a, const Key& b, bool ascending) {
  return ascending ? a < b : b < a;
}

// The exchange sort over the given positions: for each position i, every later position j
// whose key comes before the key at i swaps its point in.
template <typename Key>
void exchangeSort(std::vector<PointRecord>& points, const std::vector<std::size_t>& positions, std::vector<Key> keys,
                  bool ascending) {
  for (std::size_t i = 0; i < positions.size(); ++i)
    for (std::size_t j = i; j < positions.size(); ++j)
      if (before(keys[j], keys[i], ascending)) {
        std::swap(points[positions[i]], points[positions[j]]);
        std::swap(keys[i], keys[j]);
      }
}

// Sorts the keys without regard to case, then brings for each position the first point at
// or after it whose key equals that sorted key exactly.
void textSort(std::vector<PointRecord>& points, int column, bool ascending) {
  std::vector<std::string> sorted;
  for (const PointRecord& point : points) sorted.push_back(keyText(point, column));
  std::stable_sort(sorted.begin(), sorted.end(), [ascending](const std::string& a, const std::string& b) {
    const int order = platform::text::compareNoCase(a, b);
    return ascending ? order < 0 : order > 0;
  });
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i; j < points.size(); ++j)
      if (keyText(points[j], column) == sorted[i]) {
        if (j != i) std::swap(points[i], points[j]);
        break;
      }
}

void sortByPointNumber(std::vector<PointRecord>& points, bool ascending) {
  std::vector<PointRecord> numbered, unnumbered;
  for (const PointRecord& point : points) (fieldEmpty(point.pointNumber) ? unnumbered : numbered).push_back(point);
  std::vector<long> numbers;
  for (const PointRecord& point : numbered) numbers.push_back(leadingInteger(keyText(point, 1)));
  const bool allNumbers = std::none_of(numbers.begin(), numbers.end(), [](long n) { return n == 0; });
  if (allNumbers) {
    std::vector<std::size_t> positions(numbered.size());
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    exchangeSort(numbered, positions, numbers, ascending);
  } else {
    textSort(numbered, 1, ascending);
  }
  numbered.insert(numbered.end(), unnumbered.begin(), unnumbered.end());
  points = std::move(numbered);
}

}  // namespace

void SortPoints(std::vector<PointRecord>& points, int column, bool ascending) {
  if (column == 1) {
    sortByPointNumber(points, ascending);
  } else if (column >= 2 && column <= 4) {
    std::vector<std::size_t> positions;
    std::vector<double> keys;
    for (std::size_t i = 0; i < points.size(); ++i)
      if (!fieldEmpty(points[i].pointNumber)) {
        positions.push_back(i);
        keys.push_back(coordinate(points[i], column));
      }
    exchangeSort(points, positions, keys, ascending);
  } else if (column >= 5 && column <= 13) {
    textSort(points, column, ascending);
  }
}

}  // namespace mirel
