/*
 * Checks how the order of a levelling route is recognised from its records, and which points
 * become its start and end. The points' repetition decides first; a method code at the end of the
 * line settles what the pattern leaves open. Fields left empty in the RoutePick mean that the
 * present order or header is kept.
 */
#include "levelling-report/core/RoutePick.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

// Each line says B whatever its place, so the B and F in the case names can come from repeated
// points alone.
std::vector<std::string> route(const std::vector<std::pair<std::string, std::string>>& records) {
  std::vector<std::string> lines;
  for (const auto& [point, code] : records) lines.push_back(point + " B 1.00000 10.00 0 0 " + code);
  return lines;
}

// An empty order, start or end is an expectation too: pickRoute must leave that field unset.
struct PickCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> records;
  std::optional<int> order;
  std::optional<std::string> start, end;
};

TEST(RoutePick, RecognisesTheOrderFromThePointPatternWithRouteStartAndEnd) {
  // A third-order route ends at the second-last point, a second-order one at the last: A T1 T1 A
  // T1 T2 T2 T1 ends at T2 as third, but at T1 once the fourth code is 107. Five records A T1 T1 A
  // T1 end at A.
  const PickCase cases[] = {
      {"first two and next two share a point: fourth",
       {{"A", "106"}, {"A", "106"}, {"T", "106"}, {"T", "106"}},
       kFourthOrder, "A", "T"},
      {"B F F B, F B B F: second",
       {{"A", "107"}, {"T1", "107"}, {"T1", "107"}, {"A", "107"}, {"T2", "107"}, {"T1", "107"}, {"T1", "107"}, {"T2", "107"}},
       kSecondOrder, "A", "T2"},
      {"B F F B, B F F B: third, ending at the second-last point",
       {{"A", "105"}, {"T1", "105"}, {"T1", "105"}, {"A", "105"}, {"T1", "105"}, {"T2", "105"}, {"T2", "105"}, {"T1", "105"}},
       kThirdOrder, "A", "T2"},
      {"B F F B, B F F B with a fourth record of 107: second",
       {{"A", "105"}, {"T1", "105"}, {"T1", "105"}, {"A", "107"}, {"T1", "105"}, {"T2", "105"}, {"T2", "105"}, {"T1", "105"}},
       kSecondOrder, "A", "T1"},
      {"five records B F F B F: no sixth point to compare, the fourth code decides",
       {{"A", "105"}, {"T1", "105"}, {"T1", "105"}, {"A", "105"}, {"T1", "105"}},
       kThirdOrder, "A", "A"},
      {"fewer than four records: the first code, header kept", {{"A", "105"}, {"B", "105"}}, kThirdOrder, {}, {}},
      {"fewer than four records, unknown code: order kept", {{"A", "999"}}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RoutePick pick = pickRoute(route(c.records));
    EXPECT_TRUE(pick.supported);
    EXPECT_EQ(pick.order, c.order);
    EXPECT_EQ(pick.start, c.start);
    EXPECT_EQ(pick.end, c.end);
  }
}

TEST(RoutePick, APatternOfNoOrderIsNotSupported) {
  // Four different points share nothing, so the route is refused although its code 107 is a known
  // one.
  const RoutePick pick = pickRoute(route({{"A", "107"}, {"B", "107"}, {"C", "107"}, {"D", "107"}}));
  EXPECT_FALSE(pick.supported);
  EXPECT_FALSE(pick.order);
  EXPECT_FALSE(pick.start);
}

TEST(RoutePick, RowsAreShownWithoutTheirMethodCode) {
  // Blanks around the second line go together with its code.
  const RoutePick pick = pickRoute({"P1 B 1.23456 30.00 0 0 107", "  P2 F 1.11111 30.10 0 0 107 "});
  EXPECT_EQ(pick.rows, (std::vector<std::string>{"P1 B 1.23456 30.00 0 0", "P2 F 1.11111 30.10 0 0"}));
}

}  // namespace
}  // namespace quenta
