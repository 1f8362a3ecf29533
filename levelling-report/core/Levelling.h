#pragma once
// The levelling field book of one route: the data list's rows read as stations of four
// point rows, the fourteen columns of each station as the report shows them, and the
// route's length and height difference. Numbers are formatted with the Windows run-time's
// rules (exact halves away from zero).

#include "levelling-report/core/RoutePick.h"

#include <array>
#include <string>
#include <vector>

namespace quenta {

// One station's texts in the order the observation table takes them: station number,
// back and fore distance, distance difference, its running sum, back I, fore I, back II,
// fore II, back and fore difference, difference of the height differences, height
// differences I and II, mean height difference.
using StationTexts = std::array<std::string, 15>;

struct Levelling {
  enum class Outcome { Computed, NoOrder, BadStations };
  Outcome outcome = Outcome::Computed;
  std::vector<StationTexts> stations;
  double routeKm = 0.0;           // sum of the shown back and fore distances × 0.0001
  double routeHeightMetres = 0.0; // sum of the shown mean height differences × 0.00001
};

// Computes the route of rows for order. No order refuses the command (nothing computed);
// rows that do not form whole stations of the order's pattern give BadStations.
Levelling computeLevelling(const std::vector<std::string>& rows, int order);

// The presentation of a reading or height difference: value formatted with digits digits
// (leading zeros, a negative value keeping them after its sign) and a blank put blankFromEnd
// characters before the end.
std::string presentation(long long value, int digits, int blankFromEnd);

}  // namespace quenta
