/*
 * Turns the text rows of one route into the field book's station texts and the route totals.
 * computeLevelling first reads all rows into integer point rows and refuses a list it cannot use,
 * so a refused route leaves no stations behind. It then works through the points four at a time,
 * with rolesOf telling which row is which sight. Distances and mean height differences are
 * formatted first, and the running sums take those texts read back, so the totals agree with the
 * printed columns.
 */
#include "levelling-report/core/Levelling.h"

#include "levelling-report/core/SplitFields.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

#include <climits>
#include <optional>

namespace quenta {
namespace {

using platform::text::crtAtof;
using platform::text::crtAtol;
using platform::text::crtFormat;

struct PointRow {
  std::string point;
  std::string marker;
  long long reading = 0;   // 0.01 mm
  long long distance = 0;  // mm
};

// value (metres) × scale as "%.0f" read back, as the field book's integers are made; none
// when it lies beyond a 32-bit integer, which no staff reading or sight distance reaches.
std::optional<long long> scaled(const std::string& metres, double scale) {
  const double value = crtAtof(metres) * scale;
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
  if (!(value > double(INT_MIN) - 1.0 && value < double(INT_MAX) + 1.0)) return std::nullopt;
  // Rounding matters because a product such as 1.23456 × 100000 may land just below 123456, and a
  // plain cast would lose a unit. It can also carry a value over the edge of the range, hence the
  // second test.
  const long parsed = crtAtol(crtFormat("%.0f", value));
  if (parsed < INT_MIN || parsed > INT_MAX) return std::nullopt;
  return parsed;
}

// Zero counts as positive and reads "+0".
std::string signedText(long long value) {
  std::string text = crtFormat("%lld", value);
  if (text.front() != '-') text.insert(0, "+");
  return text;
}

struct Roles {
  int backI, foreI, foreII, backII;
};

// The numbers are row offsets within a station. Second order rows run back, fore, fore, back when
// the first marker is "B", and fore, back, back, fore otherwise. Third order uses the first
// sequence whatever the marker says, and fourth order runs back, back, fore, fore.
Roles rolesOf(int order, const std::string& firstMarker) {
  if (order == kSecondOrder) return firstMarker == "B" ? Roles{0, 1, 2, 3} : Roles{1, 0, 3, 2};
  if (order == kThirdOrder) return {0, 1, 2, 3};
  return {0, 2, 3, 1};
}

bool stationsFitPattern(const std::vector<PointRow>& rows, int order) {
  // The station loop reads the offsets 0 to 3 without a bounds check and relies on this. An empty
  // list passes and computes to no stations and zero totals.
  if (rows.size() % 4 != 0) return false;
  for (std::size_t s = 0; s < rows.size(); s += 8) {
    const auto& p = [&](std::size_t i) -> const std::string& { return rows[s + i].point; };
    if ((order == kSecondOrder || order == kThirdOrder) && !(p(0) == p(3) && p(1) == p(2))) return false;
    if (order == kFourthOrder && !(p(0) == p(1) && p(2) == p(3))) return false;
  }
  return true;
}

}  // namespace

std::string presentation(long long value, int digits, int blankFromEnd) {
  std::string text = crtFormat("%0*lld", digits, value);
  // The format width counts the sign, so -123 with 5 digits arrives as "-0123". The added zero
  // makes it "-00123", and a blank 2 from the end then gives "-001 23".
  if (text.front() == '-' && text.size() < std::size_t(digits) + 1) text.insert(1, "0");
  const std::size_t at = text.size() >= std::size_t(blankFromEnd) ? text.size() - blankFromEnd : 0;
  text.insert(at, " ");
  return text;
}

Levelling computeLevelling(const std::vector<std::string>& rows, int order) {
  Levelling result;
  if (order == kNoOrder) {
    result.outcome = Levelling::Outcome::NoOrder;
    return result;
  }

  std::vector<PointRow> points;
  std::vector<std::string> fields;
  for (const std::string& text : rows) {
    const std::string row = trimmed(text);
    if (row.empty()) continue;
    SplitFields(row, fields, ' ');
    if (!fields.empty() && fields[0].find("PtID") != std::string::npos) continue;
    // A row without reading and distance cannot take part in a station.
    if (fields.size() < 4) {
      // SplitFields returns no fields for a row of one word, so such a row refuses the whole route
      // as well.
      result.outcome = Levelling::Outcome::BadStations;
      return result;
    }
    const auto reading = scaled(fields[2], 100000.0);
    const auto distance = scaled(fields[3], 1000.0);
    if (!reading || !distance) {
      result.outcome = Levelling::Outcome::BadStations;
      return result;
    }
    points.push_back({fields[0], fields[1], *reading, *distance});
  }
  if (!stationsFitPattern(points, order)) {
    result.outcome = Levelling::Outcome::BadStations;
    return result;
  }

  const bool second = order == kSecondOrder;
  const int digits = second ? 5 : 4;
  const int blank = second ? 2 : 3;
  const int meanBlank = second ? 2 : 4;
  double accumulated = 0.0;
  long long totalDistance = 0;
  double totalMean = 0.0;
  for (std::size_t s = 0; s < points.size(); s += 4) {
    const Roles roles = rolesOf(order, points[s].marker);
    const PointRow& rBackI = points[s + roles.backI];
    const PointRow& rForeI = points[s + roles.foreI];
    const PointRow& rForeII = points[s + roles.foreII];
    const PointRow& rBackII = points[s + roles.backII];
    const long long divisor = second ? 1 : 10;
    // Outside the second order the last digit is cut off, not rounded: 1.23456 m is held as 123456
    // and becomes 12345, in units of 0.1 mm.
    const long long bI = rBackI.reading / divisor, bII = rBackII.reading / divisor;
    const long long fI = rForeI.reading / divisor, fII = rForeII.reading / divisor;
    const long long sb = rBackI.distance + rBackII.distance;
    const long long sf = rForeI.distance + rForeII.distance;

    // Halves the sum of two sights in mm and expresses it in 0.1 m, dropping the rest: 10.00 m and
    // 10.07 m give 20070 / 200 = 100.
    const std::string backDistance = crtFormat("%lld", sb / 200);
    const std::string foreDistance = crtFormat("%lld", sf / 200);
    // This one is in metres: sums of 20000 and 19600 mm give (1000 - 980) × 0.01 = 0.2.
    const std::string distanceDifference = crtFormat("%.1f", (double(sb) * 0.05 - double(sf) * 0.05) * 0.01);
    accumulated += crtAtof(distanceDifference);
    // Height differences of 123 and 124 average 123.5 and are shown, and summed, as 124.
    const std::string mean = crtFormat("%.0f", 0.5 * double((bI - fI) + (bII - fII)));
    const long long meanValue = crtAtol(mean);

    totalDistance += crtAtol(backDistance) + crtAtol(foreDistance);
    totalMean += crtAtof(mean);

    StationTexts& t = result.stations.emplace_back();
    t[0] = crtFormat("%zu", s / 4 + 1);
    t[1] = backDistance;
    t[2] = foreDistance;
    t[3] = distanceDifference;
    t[4] = crtFormat("%.1f", accumulated);
    t[5] = presentation(bI, digits, blank);
    t[6] = presentation(fI, digits, blank);
    t[7] = presentation(bII, digits, blank);
    t[8] = presentation(fII, digits, blank);
    t[9] = signedText(bI - bII);
    t[10] = signedText(fI - fII);
    t[11] = signedText((bI - fI) - (bII - fII));
    t[12] = presentation(bI - fI, digits, blank);
    t[13] = presentation(bII - fII, digits, blank);
    t[14] = presentation(meanValue, digits + 1, meanBlank);
  }
  result.routeKm = double(totalDistance) * 0.0001;
  result.routeHeightMetres = totalMean * 0.00001;
  return result;
}

}  // namespace quenta
