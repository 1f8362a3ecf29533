#include "coordinate-editor/program/PointSorting.h"

#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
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

// A sequence of indices that moves its first values to its end and takes a value at its end
// in logarithmic time (a treap ordered by position).
class RotatingSequence {
 public:
  void clear() {
    nodes_.clear();
    root_ = -1;
  }
  std::size_t size() const { return sizeOf(root_); }
  void append(std::size_t value) {
    nodes_.push_back(Node{value, static_cast<std::uint32_t>(random_()), -1, -1, 1});
    root_ = merge(root_, static_cast<int>(nodes_.size() - 1));
  }
  // The first (by mod size) values go to the end, in their order.
  void rotate(std::size_t by) {
    const std::size_t size = this->size();
    if (size == 0 || by % size == 0) return;
    int first = -1, rest = -1;
    split(root_, by % size, first, rest);
    root_ = merge(rest, first);
  }
  void appendTo(std::vector<std::size_t>& out) const {
    std::vector<int> path;
    for (int node = root_; node != -1 || !path.empty();) {
      while (node != -1) {
        path.push_back(node);
        node = nodes_[static_cast<std::size_t>(node)].left;
      }
      node = path.back();
      path.pop_back();
      out.push_back(nodes_[static_cast<std::size_t>(node)].value);
      node = nodes_[static_cast<std::size_t>(node)].right;
    }
  }

 private:
  struct Node {
    std::size_t value;
    std::uint32_t priority;
    int left, right;
    std::size_t size;
  };
  std::size_t sizeOf(int node) const { return node == -1 ? 0 : nodes_[static_cast<std::size_t>(node)].size; }
  void update(int node) {
    Node& n = nodes_[static_cast<std::size_t>(node)];
    n.size = 1 + sizeOf(n.left) + sizeOf(n.right);
  }
  int merge(int a, int b) {
    if (a == -1) return b;
    if (b == -1) return a;
    if (nodes_[static_cast<std::size_t>(a)].priority > nodes_[static_cast<std::size_t>(b)].priority) {
      nodes_[static_cast<std::size_t>(a)].right = merge(nodes_[static_cast<std::size_t>(a)].right, b);
      update(a);
      return a;
    }
    nodes_[static_cast<std::size_t>(b)].left = merge(a, nodes_[static_cast<std::size_t>(b)].left);
    update(b);
    return b;
  }
  // first: the first count values of node's sequence; rest: the others.
  void split(int node, std::size_t count, int& first, int& rest) {
    if (node == -1) {
      first = rest = -1;
      return;
    }
    Node& n = nodes_[static_cast<std::size_t>(node)];
    if (sizeOf(n.left) >= count) {
      split(n.left, count, first, n.left);
      rest = node;
    } else {
      split(n.right, count - sizeOf(n.left) - 1, n.right, rest);
      first = node;
    }
    update(node);
  }

  std::vector<Node> nodes_;
  int root_ = -1;
  std::mt19937 random_{20250317};
};

// How many positions were marked, below a position (a Fenwick tree).
class MarkedPositions {
 public:
  explicit MarkedPositions(std::size_t size) : tree_(size + 1, 0) {}
  void mark(std::size_t position) {
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
  }
  // Marked positions below end.
  std::size_t below(std::size_t end) const {
    std::size_t count = 0;
    for (std::size_t i = end; i > 0; i -= i & (~i + 1)) count += tree_[i];
    return count;
  }
  std::size_t between(std::size_t from, std::size_t to) const { return to > from ? below(to) - below(from) : 0; }

 private:
  std::vector<std::size_t> tree_;
};

template <typename Key>
bool before(const Key& a, const Key& b, bool ascending) {
  return ascending ? a < b : b < a;
}

}  // namespace

template <typename Key>
std::vector<std::size_t> ExchangeSortOrder(const std::vector<Key>& keys, bool ascending) {
  const std::size_t count = keys.size();
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  // The keys from the first to the last, equal keys in the order they stand.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return before(keys[a], keys[b], ascending); });
  // Each group of equal keys comes out, once every key before it is out, in an order that
  // depends only on where the keys before it stand between and after its own: each key
  // before it that stands after the group's first member moves that member, and with it the
  // members gathered so far, to the end of those gathered (see the header).
  std::vector<std::size_t> sorted;
  sorted.reserve(count);
  MarkedPositions out(count);
  RotatingSequence gathered;
  for (std::size_t first = 0; first < count;) {
    std::size_t end = first + 1;
    while (end < count && !before(keys[order[first]], keys[order[end]], ascending)) ++end;
    gathered.clear();
    for (std::size_t i = first; i < end; ++i) {
      if (i > first) gathered.rotate(out.between(order[i - 1] + 1, order[i]));
      gathered.append(order[i]);
    }
    gathered.rotate(out.between(order[end - 1] + 1, count));
    gathered.appendTo(sorted);
    for (std::size_t i = first; i < end; ++i) out.mark(order[i]);
    first = end;
  }
  return sorted;
}

template std::vector<std::size_t> ExchangeSortOrder(const std::vector<double>&, bool);
template std::vector<std::size_t> ExchangeSortOrder(const std::vector<long>&, bool);

std::vector<std::size_t> TextSortOrder(const std::vector<std::string>& keys, bool ascending) {
  const std::size_t count = keys.size();
  std::vector<std::string> sorted = keys;
  std::stable_sort(sorted.begin(), sorted.end(), [ascending](const std::string& a, const std::string& b) {
    const int order = platform::text::compareNoCase(a, b);
    return ascending ? order < 0 : order > 0;
  });
  // The exchanges themselves: each position takes the first point at or after it whose key is
  // the position's sorted key, found through the positions of each key (lowest first).
  std::unordered_map<std::string, std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>>> at;
  for (std::size_t i = 0; i < count; ++i) at[keys[i]].push(i);
  std::vector<std::size_t> slot(count);
  for (std::size_t i = 0; i < count; ++i) slot[i] = i;
  for (std::size_t i = 0; i < count; ++i) {
    auto& wanted = at[sorted[i]];
    const std::size_t j = wanted.top();
    wanted.pop();
    if (j == i) continue;
    // The point at i moves to j: its key is found there from now on.
    auto& moved = at[keys[slot[i]]];
    moved.pop();
    moved.push(j);
    std::swap(slot[i], slot[j]);
  }
  return slot;
}

namespace {

// The points at positions (all of them when positions is empty) put in order: the k-th of
// those positions takes the point that stood at the order[k]-th. In place, each point moved
// once along its cycle, so that a list of 100,000 points is never held twice.
void arrange(std::vector<PointRecord>& points, const std::vector<std::size_t>& order,
             const std::vector<std::size_t>& positions = {}) {
  const auto at = [&](std::size_t k) -> PointRecord& { return points[positions.empty() ? k : positions[k]]; };
  std::vector<bool> placed(order.size(), false);
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (placed[start] || order[start] == start) continue;
    const PointRecord first = at(start);
    std::size_t k = start;
    while (order[k] != start) {
      at(k) = at(order[k]);
      placed[k] = true;
      k = order[k];
    }
    at(k) = first;
    placed[k] = true;
  }
}

void textSort(std::vector<PointRecord>& points, int column, bool ascending) {
  std::vector<std::string> keys;
  keys.reserve(points.size());
  for (const PointRecord& point : points) keys.push_back(keyText(point, column));
  arrange(points, TextSortOrder(keys, ascending));
}

void sortByPointNumber(std::vector<PointRecord>& points, bool ascending) {
  std::vector<PointRecord> numbered, unnumbered;
  for (const PointRecord& point : points) (fieldEmpty(point.pointNumber) ? unnumbered : numbered).push_back(point);
  std::vector<long> numbers;
  for (const PointRecord& point : numbered) numbers.push_back(leadingInteger(keyText(point, 1)));
  const bool allNumbers = std::none_of(numbers.begin(), numbers.end(), [](long n) { return n == 0; });
  if (allNumbers)
    arrange(numbered, ExchangeSortOrder(numbers, ascending));
  else
    textSort(numbered, 1, ascending);
  numbered.insert(numbered.end(), unnumbered.begin(), unnumbered.end());
  points = std::move(numbered);
}

void sortByCoordinate(std::vector<PointRecord>& points, int column, bool ascending) {
  std::vector<std::size_t> positions;
  std::vector<double> keys;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!fieldEmpty(points[i].pointNumber)) {
      positions.push_back(i);
      keys.push_back(coordinate(points[i], column));
    }
  // Stored coordinates are finite (every reader and the grid refuse the others); were one not,
  // the comparison would order nothing, and the points keep their places.
  if (std::any_of(keys.begin(), keys.end(), [](double key) { return std::isnan(key); })) return;
  if (positions.empty()) return;
  arrange(points, ExchangeSortOrder(keys, ascending), positions);
}

}  // namespace

void SortPoints(std::vector<PointRecord>& points, int column, bool ascending) {
  if (column == 1)
    sortByPointNumber(points, ascending);
  else if (column >= 2 && column <= 4)
    sortByCoordinate(points, column, ascending);
  else if (column >= 5 && column <= 13)
    textSort(points, column, ascending);
}

}  // namespace mirel
