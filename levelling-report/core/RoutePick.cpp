/*
 * Cuts a route's lines down to list rows and derives its order from the sequence of point numbers.
 * Each line gives a row, but only lines of seven or more fields without "PtID" feed recognise,
 * which gets points and codes as parallel lists.
 */
#include "levelling-report/core/RoutePick.h"

#include "levelling-report/core/SplitFields.h"

namespace quenta {
namespace {

std::optional<int> orderOfCode(const std::string& code) {
  if (code == "107") return kSecondOrder;
  if (code == "105") return kThirdOrder;
  if (code == "106") return kFourthOrder;
  return std::nullopt;
}

void recognise(RoutePick& pick, const std::vector<std::string>& p, const std::vector<std::string>& c) {
  const std::size_t n = p.size();
  if (n == 0) return;
  if (n < 4) {
    pick.order = orderOfCode(c[0]);
    return;
  }
  // Two third order stations read A B B A, B C C B, and two second order ones A B B A, C B B C;
  // only there does the sixth point repeat the third.
  int order;
  if (p[0] == p[1] && p[2] == p[3]) {
    order = kFourthOrder;
  } else if (p[0] == p[3] && p[1] == p[2]) {
    // The sixth point exists only in a route of six or more records.
    if (n >= 6 && p[2] == p[5])
      order = kSecondOrder;
    else
      order = c[3] == "107" ? kSecondOrder : kThirdOrder;
  } else {
    pick.supported = false;
    return;
  }
  pick.order = order;
  pick.start = p[0];
  // A third order station A B B A closes on its back point, so the end point stands one record
  // earlier.
  pick.end = order == kThirdOrder ? p[n - 2] : p[n - 1];
}

}  // namespace

RoutePick pickRoute(const std::vector<std::string>& lines) {
  RoutePick pick;
  std::vector<std::string> points, codes;
  std::vector<std::string> fields;
  for (const std::string& line : lines) {
    const std::string row = trimmed(line);
    SplitFields(row, fields, ' ');
    if (fields.size() >= 7 && fields[0].find("PtID") == std::string::npos) {
      points.push_back(trimmed(fields[0]));
      codes.push_back(trimmed(fields[6]));
    }
    const auto lastBlank = row.rfind(' ');
    pick.rows.push_back(lastBlank == std::string::npos ? row : row.substr(0, lastBlank));
  }
  recognise(pick, points, codes);
  return pick;
}

}  // namespace quenta
