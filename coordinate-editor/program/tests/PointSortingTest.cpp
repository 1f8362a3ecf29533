// The heading sorts against the exchange and text sorts written out step by step as the grid
// view's rules give them: on small tables full of equal keys, for every column kind and both
// directions, the points come out in the same order.
#include "coordinate-editor/program/PointSorting.h"

#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace mirel {
namespace {

// --- the rules as written -----------------------------------------------------------------

std::string keyOf(const PointRecord& point, int column) {
  if (column == 1) return std::string(fieldText(point.pointNumber));
  if (column == 5) return std::string(fieldText(point.code));
  return std::string(fieldText(point.attributes[column - 6]));
}

template <typename Key>
bool comesBefore(const Key& a, const Key& b, bool ascending) {
  return ascending ? a < b : b < a;
}

// For each position i, each later position j whose key comes before the key at i swaps its
// point in, and the key at i becomes that point's.
template <typename Key>
void exchangeSortAsWritten(std::vector<PointRecord>& points, const std::vector<std::size_t>& positions,
                           std::vector<Key> keys, bool ascending) {
  for (std::size_t i = 0; i < positions.size(); ++i)
    for (std::size_t j = i; j < positions.size(); ++j)
      if (comesBefore(keys[j], keys[i], ascending)) {
        std::swap(points[positions[i]], points[positions[j]]);
        std::swap(keys[i], keys[j]);
      }
}

// The keys sorted without regard to case; each position i then takes the first point at or
// after it whose key equals the i-th sorted key exactly.
void textSortAsWritten(std::vector<PointRecord>& points, int column, bool ascending) {
  std::vector<std::string> sorted;
  for (const PointRecord& point : points) sorted.push_back(keyOf(point, column));
  std::stable_sort(sorted.begin(), sorted.end(), [ascending](const std::string& a, const std::string& b) {
    const int order = platform::text::compareNoCase(a, b);
    return ascending ? order < 0 : order > 0;
  });
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i; j < points.size(); ++j)
      if (keyOf(points[j], column) == sorted[i]) {
        std::swap(points[i], points[j]);
        break;
      }
}

void sortAsWritten(std::vector<PointRecord>& points, int column, bool ascending) {
  if (column == 1) {
    std::vector<PointRecord> numbered, unnumbered;
    for (const PointRecord& point : points) (fieldEmpty(point.pointNumber) ? unnumbered : numbered).push_back(point);
    std::vector<long> numbers;
    for (const PointRecord& point : numbered) numbers.push_back(platform::text::crtAtol(keyOf(point, 1)));
    if (std::none_of(numbers.begin(), numbers.end(), [](long n) { return n == 0; })) {
      std::vector<std::size_t> positions(numbered.size());
      for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = i;
      exchangeSortAsWritten(numbered, positions, numbers, ascending);
    } else {
      textSortAsWritten(numbered, 1, ascending);
    }
    numbered.insert(numbered.end(), unnumbered.begin(), unnumbered.end());
    points = numbered;
  } else if (column <= 4) {
    std::vector<std::size_t> positions;
    std::vector<double> keys;
    for (std::size_t i = 0; i < points.size(); ++i)
      if (!fieldEmpty(points[i].pointNumber)) {
        positions.push_back(i);
        keys.push_back(column == 2 ? points[i].x : column == 3 ? points[i].y : points[i].h);
      }
    exchangeSortAsWritten(points, positions, keys, ascending);
  } else {
    textSortAsWritten(points, column, ascending);
  }
}

// --- tables full of equal keys --------------------------------------------------------------

// count points, each told apart by its Y; point numbers, coordinates and texts drawn from a
// few values so that most keys have twins. numbers: "" (some unnumbered), "digits" (whole
// numbers with leading zeros and letters after them: "7", "07", "7A"), "text".
std::vector<PointRecord> table(std::mt19937& random, std::size_t count, const std::string& numbers) {
  const char* digits[] = {"7", "07", "7A", "12", "3", "3", "30", "100"};
  const char* texts[] = {"a", "A", "b", "B", "ab", "aB", "", "\xB2\xE2\xC1\xBF", "\xB2\xE2\xC1\xBF", "Z"};
  std::vector<PointRecord> points;
  for (std::size_t i = 0; i < count; ++i) {
    PointRecord p{};
    std::string number;
    if (numbers == "digits") number = digits[random() % 8];
    if (numbers == "text") number = texts[random() % 10];
    if (numbers.empty()) number = random() % 4 == 0 ? "" : digits[random() % 8];
    setFieldText(p.pointNumber, number);
    p.x = static_cast<double>(random() % 3);
    p.y = static_cast<double>(i);  // the point's identity
    p.h = static_cast<double>(random() % 2) - 0.5;
    setFieldText(p.code, texts[random() % 10]);
    for (auto& attribute : p.attributes) setFieldText(attribute, texts[random() % 10]);
    p.state = kStatePositionHeight;
    points.push_back(p);
  }
  return points;
}

std::vector<double> identities(const std::vector<PointRecord>& points) {
  std::vector<double> ids;
  for (const PointRecord& p : points) ids.push_back(p.y);
  return ids;
}

TEST(PointSortingTest, EveryColumnSortsAsTheRulesWrittenOutStepByStep) {
  const struct {
    int column;
    const char* numbers;
    const char* kind;
  } columns[] = {
      {1, "digits", "point numbers as whole numbers"},
      {1, "", "point numbers as whole numbers, some points without one"},
      {1, "text", "point numbers as text"},
      {2, "", "X, some points without a number"},
      {3, "digits", "Y"},
      {4, "", "H"},
      {5, "digits", "code"},
      {6, "digits", "attribute 1"},
      {13, "", "attribute 8"},
  };
  std::mt19937 random(1234);
  for (const auto& c : columns)
    for (bool ascending : {true, false})
      for (int round = 0; round < 200; ++round) {
        std::vector<PointRecord> points = table(random, 1 + random() % 24, c.numbers);
        if (c.column == 3)
          for (PointRecord& p : points) std::swap(p.y, p.x);  // Y with twins, X the identity
        std::vector<PointRecord> expected = points;
        sortAsWritten(expected, c.column, ascending);
        SortPoints(points, c.column, ascending);
        const auto id = [&](const std::vector<PointRecord>& list) {
          return c.column == 3 ? [&] {
            std::vector<double> ids;
            for (const PointRecord& p : list) ids.push_back(p.x);
            return ids;
          }()
                               : identities(list);
        };
        ASSERT_EQ(id(points), id(expected)) << c.kind << (ascending ? ", ascending" : ", descending") << ", round "
                                            << round;
      }
}

TEST(PointSortingTest, TheExchangeOrderOfLongListsWithTiesIsTheStepByStepOne) {
  // Longer lists than the tables above, few values, both key types; and the worst case of the
  // step-by-step sort, a sorted list sorted the other way.
  std::mt19937 random(99);
  for (bool ascending : {true, false})
    for (int round = 0; round < 20; ++round) {
      std::vector<long> keys(300 + random() % 300);
      for (long& key : keys) key = static_cast<long>(random() % (1 + round));
      if (round == 19) std::sort(keys.begin(), keys.end());
      std::vector<PointRecord> points(keys.size());
      std::vector<std::size_t> positions(keys.size());
      for (std::size_t i = 0; i < keys.size(); ++i) {
        points[i].y = static_cast<double>(i);
        positions[i] = i;
      }
      exchangeSortAsWritten(points, positions, keys, ascending);
      const std::vector<std::size_t> order = ExchangeSortOrder(keys, ascending);
      std::vector<double> fast, written = identities(points);
      for (std::size_t index : order) fast.push_back(static_cast<double>(index));
      ASSERT_EQ(fast, written) << (ascending ? "ascending" : "descending") << ", round " << round;
      std::vector<double> doubles(keys.begin(), keys.end());
      std::vector<std::size_t> fromDoubles = ExchangeSortOrder(doubles, ascending);
      ASSERT_EQ(fromDoubles, order);
    }
}

}  // namespace
}  // namespace mirel
