#pragma once
// Picking a route: the rows the data list shows (each record cut before its method code)
// and the levelling order recognised from the pattern of its point numbers, with the
// route's start and end points for the report header.

#include <optional>
#include <string>
#include <vector>

namespace quenta {

// The levelling orders as the order buttons number them; kNoOrder before any is chosen.
enum Order : int { kNoOrder = -1, kSecondOrder = 0, kThirdOrder = 1, kFourthOrder = 2 };

struct RoutePick {
  std::vector<std::string> rows;  // the data list's rows
  bool supported = true;          // false: the pattern fits no order (message 108)
  std::optional<int> order;       // the recognised order; none keeps the current one
  std::optional<std::string> start, end;  // none keeps the header's texts
};

RoutePick pickRoute(const std::vector<std::string>& lines);

}  // namespace quenta
