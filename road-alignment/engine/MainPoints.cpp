/*
 * Turns a table of intersection points into the table of main points. computeAllMainPoints sorts
 * the rows, takes the first as the start, and passes each later one with its predecessor to
 * ComputeMainPoints, whose four candidates go through AppendMainPoint. The curve is first solved
 * in local tangent coordinates with an unsigned radius, then placed on the plane, where the radius
 * sign picks the side. Chainages are compared as numbers read back from the cell texts, so
 * rounding to three decimals takes part in the comparison.
 */
#include "road-alignment/engine/MainPoints.h"

#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"
#include "road-alignment/engine/HalvoTexts.h"

#include <algorithm>
#include <cmath>

namespace halvo {
namespace {

constexpr double kTwoPi = kPi + kPi;
constexpr double kHalfPi = 0.5 * kPi;
constexpr double kThreeHalfPi = 1.5 * kPi;

double power(double base, int exponent) {
  double result = 1.0;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

// The product is kept as a double, so it does not overflow an int as the series goes on.
double factorial(int n) {
  double result = 1.0;
  for (int i = 2; i <= n; ++i) result *= i;
  return result;
}

// Alternating sum of the unsigned terms term(0), term(1), ... while they exceed the tolerance.
template <typename Term>
double alternatingSeries(Term term) {
  double sum = 0.0;
  double sign = 1.0;
  for (int n = 0;; ++n) {
    const double t = term(n);
    // The negated comparison also ends the loop on NaN, which a plain "t <= tolerance" would not.
    // The first term at or below the tolerance is left out of the sum.
    if (!(t > kSeriesTolerance)) break;
    sum += sign * t;
    sign = -sign;
  }
  return sum;
}

std::string number(double value) { return platform::text::crtFormat("%.3lf", value); }

RowCells row(double chainage, unsigned typeText, std::string radius, double x, double y) {
  return {number(chainage), halvoText(typeText), std::move(radius), number(x), number(y)};
}

bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

// For length 100 and radius 500, a is 100000: the x terms are 100 and 0.1, the next is under the
// tolerance, giving 99.9; the y terms 3.3333 and 0.0024 give about 3.331.
PlanePoint ClothoidOffsets(double length, double radius) {
  const double a = 2.0 * radius * length;
  PlanePoint p;
  p.x = alternatingSeries([&](int n) {
    return power(length, 4 * n + 1) / ((4 * n + 1) * factorial(2 * n) * power(a, 2 * n));
  });
  p.y = alternatingSeries([&](int n) {
    return power(length, 4 * n + 3) / ((4 * n + 3) * factorial(2 * n + 1) * power(a, 2 * n + 1));
  });
  return p;
}

double ParseDmsAngle(std::string_view text) {
  std::string t(text);
  // The padding guarantees a point and enough digits for minutes and seconds: "35" becomes
  // "35.0000", and "35.5" becomes "35.50000", which reads as 35° 50′.
  t += t.find('.') == std::string::npos ? ".0000" : "0000";
  // The sign comes from the whole text, because the degrees alone would lose it: "-0.3000" has
  // zero degrees but is still negative.
  const double sign = platform::text::crtAtof(t) < 0.0 ? -1.0 : 1.0;
  const std::size_t dot = t.find('.');
  const double degrees = std::fabs(platform::text::crtAtof(std::string_view(t).substr(0, dot)));
  const std::string after = t.substr(dot + 1);
  const double minutes = platform::text::crtAtof(after.substr(0, 2));
  std::string secondsText = after.substr(2);
  // Digits past the second one are decimals of a second: "181234" is read as 18.1234.
  if (secondsText.size() > 2) secondsText.insert(2, ".");
  const double seconds = platform::text::crtAtof(secondsText);
  return sign * (degrees * kPi * 0.005555555555555556 + minutes * kPi * 0.00009259259259259259 +
                 seconds * kPi * 1.5432098765432098e-6);
}

// The arctangent gives only an acute angle, so the signs of dx and dy choose the quadrant: dx =
// -1, dy = 1 gives π - π/4. Coinciding points give 0, which is no real direction;
// computeAllMainPoints rules them out beforehand.
double Azimuth(double xa, double ya, double xb, double yb) {
  const double dx = xb - xa;
  const double dy = yb - ya;
  if (dx == 0.0) {
    if (dy == 0.0) return 0.0;
    return dy > 0.0 ? kHalfPi : kThreeHalfPi;
  }
  const double phi = std::atan(std::fabs(dy / dx));
  if (dx > 0.0 && dy >= 0.0) return phi;
  if (dx < 0.0 && dy >= 0.0) return kPi - phi;
  if (dx < 0.0) return kPi + phi;
  return kTwoPi - phi;
}

double Distance(double xa, double ya, double xb, double yb) {
  return std::sqrt((xa - xb) * (xa - xb) + (ya - yb) * (ya - yb));
}

IntersectionPoint intersectionPointOf(const RowCells& cells) {
  // A row shorter than seven cells reads as if the rest were empty.
  auto cell = [&](std::size_t i) { return i < cells.size() ? cells[i] : std::string(); };
  using platform::text::crtAtof;
  IntersectionPoint p;
  p.chainage = crtAtof(cell(0));
  p.x = crtAtof(cell(1));
  p.y = crtAtof(cell(2));
  p.deflection = cell(3);
  p.radius = crtAtof(cell(4));
  p.entryLength = crtAtof(cell(5));
  p.exitLength = crtAtof(cell(6));
  return p;
}

// Radius 0 is accepted before anything else is looked at, since such a point has no curve and its
// deflection and lengths do not matter. With radius 500 and 10° the limit for the mean transition
// length is about 87.27, so two transitions of 80 pass and two of 100 are refused.
unsigned mainPointRefusal(const IntersectionPoint& point) {
  const double r = std::fabs(point.radius);
  if (r == 0.0) return 0;
  if (point.entryLength < 0.0 || point.exitLength < 0.0) return kTextNegativeTransition;
  const double delta = ParseDmsAngle(point.deflection);
  if (delta == 0.0) return kTextZeroDeflection;
  // The circular arc between the transitions is Δ·R − (L1 + L2) / 2 long.
  if ((point.entryLength + point.exitLength) * 0.5 > std::fabs(delta) * r) return kTextTransitionsTooLong;
  return 0;
}

std::optional<std::array<RowCells, 4>> ComputeMainPoints(const IntersectionPoint& point, double previousX,
                                                         double previousY) {
  const double s = point.radius >= 0.0 ? 1.0 : -1.0;
  const double r = std::fabs(point.radius);
  const double k = point.chainage, x = point.x, y = point.y;
  if (r == 0.0) {
    // Four equal rows keep the return type uniform; AppendMainPoint folds them into one, as their
    // chainages do not advance.
    const RowCells end = row(k, kTextStraight + 3, kInfiniteRadius, x, y);
    return std::array<RowCells, 4>{end, end, end, end};
  }
  if (mainPointRefusal(point) != 0) return std::nullopt;
  const double delta = ParseDmsAngle(point.deflection);
  const double l1 = point.entryLength, l2 = point.exitLength;
  const PlanePoint entry = l1 != 0.0 ? ClothoidOffsets(l1, r) : PlanePoint{};
  const PlanePoint exit = l2 != 0.0 ? ClothoidOffsets(l2, r) : PlanePoint{};
  // The angle through which each transition turns, in radians: length 100 at radius 500 gives 0.1.
  const double beta1 = l1 / (2.0 * r);
  const double beta2 = l2 / (2.0 * r);

  // Entry frame: origin at TS, u along the incoming tangent, v toward the centre. (uc, vc) is the
  // circle's centre, from which CS is found at the angle left after the exit transition.
  const double uc = entry.x + r * std::sin(kTwoPi - beta1);
  const double vc = entry.y + r * std::cos(kTwoPi - beta1);
  const double uCs = uc + r * std::sin(beta2 + (kPi - delta));
  const double vCs = vc + r * std::cos(beta2 + (kPi - delta));

  // The same construction from the other end: origin at ST, u pointing back along the outgoing
  // tangent, giving the centre and SC in the exit frame.
  const double ucExit = exit.x + r * std::cos(beta2 + kHalfPi);
  const double vcExit = exit.y + r * std::sin(beta2 + kHalfPi);
  const double uSc = ucExit + r * std::cos(kThreeHalfPi + delta - beta1);
  const double vSc = vcExit + r * std::sin(kThreeHalfPi + delta - beta1);

  // The chord from SC to CS is now known in both frames, and the difference of its directions is
  // the rotation between them. The entry frame's axes are passed swapped because the two frames
  // are mirror images. Rotating about SC then brings the exit origin, ST, into the entry frame.
  const double theta = Azimuth(entry.y, entry.x, vCs, uCs) - Azimuth(uSc, vSc, exit.x, exit.y);
  const double vSt = entry.y - std::cos(theta) * uSc + std::sin(theta) * vSc;
  const double uSt = entry.x - std::sin(theta) * uSc - std::cos(theta) * vSc;

  // Tangent lengths from the intersection point back to TS and onward to ST. For a plain circle of
  // radius 500 turning 90°, uSt and vSt are both 500, and so are t1 and t2.
  const double t1 = uSt - vSt / std::tan(delta);
  const double t2 = vSt / std::sin(delta);

  const double alphaIn = Azimuth(previousX, previousY, x, y);
  const double alphaBack = Azimuth(x, y, previousX, previousY);
  const double alphaOut = s * delta + alphaIn;

  const PlanePoint ts{x + t1 * std::cos(alphaBack), y + t1 * std::sin(alphaBack)};
  const PlanePoint st{x + t2 * std::cos(alphaOut), y + t2 * std::sin(alphaOut)};
  const double c1 = Distance(0.0, 0.0, entry.y, entry.x);
  // The chord of a transition leaves its tangent at about a third of the turned angle, hence
  // length / (6·radius). SC is reached forward from TS, CS backward from ST, which is why the
  // latter adds π and reverses the sign of the correction.
  const PlanePoint sc{ts.x + c1 * std::cos(s * l1 / (6.0 * r) + alphaIn),
                      ts.y + c1 * std::sin(s * l1 / (6.0 * r) + alphaIn)};
  const double c2 = Distance(vSt, uSt, vCs, uCs);
  const PlanePoint cs{st.x + c2 * std::cos((alphaOut + kPi) - s * l2 / (6.0 * r)),
                      st.y + c2 * std::sin((alphaOut + kPi) - s * l2 / (6.0 * r))};

  // Chainage runs along the curve from TS. With radius 500, 30° and two transitions of 100,
  // delta·r is 261.8, so SC, CS and ST lie 100, 261.8 and 361.8 past TS.
  const double kTs = k - t1;
  const double kSc = kTs + l1;
  const double kCs = kTs + delta * r + l1 - (l1 + l2) * 0.5;
  const double kSt = kTs + delta * r + (l1 + l2) * 0.5;
  if (!finite({ts.x, ts.y, sc.x, sc.y, cs.x, cs.y, st.x, st.y, kTs, kSc, kCs, kSt})) return std::nullopt;

  // Each row names the element that begins at its point, and a negative radius marks a curve to
  // the other side.
  return std::array<RowCells, 4>{
      row(kTs, kTextStraight + 2, number(s * 99999999.999), ts.x, ts.y),
      row(kSc, kTextStraight + 1, number(s * r), sc.x, sc.y),
      row(kCs, kTextStraight + 2, number(s * r), cs.x, cs.y),
      row(kSt, kTextStraight, kInfiniteRadius, st.x, st.y),
  };
}

// Rows with equal chainage keep their table order, which decides which of them counts as the
// previous point.
void SortIntersectionPoints(std::vector<RowCells>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const RowCells& a, const RowCells& b) {
    return platform::text::crtAtof(a.empty() ? "" : a[0]) < platform::text::crtAtof(b.empty() ? "" : b[0]);
  });
}

// With no entry transition TS and SC share a chainage, so SC replaces TS; without an exit
// transition ST replaces CS. Only the last row is ever replaced, however far back the candidate
// lies. The candidate must have at least one cell.
void AppendMainPoint(std::vector<RowCells>& mainPoints, const RowCells& candidate) {
  if (mainPoints.empty() ||
      platform::text::crtAtof(candidate[0]) > platform::text::crtAtof(mainPoints.back()[0])) {
    mainPoints.push_back(candidate);
  } else {
    mainPoints.back() = candidate;
  }
}

MainPointRun computeAllMainPoints(std::vector<RowCells>& intersectionPoints,
                                  const std::function<bool(std::size_t, std::size_t)>& goOn) {
  MainPointRun run;
  SortIntersectionPoints(intersectionPoints);
  if (intersectionPoints.empty()) return run;
  const RowCells& first = intersectionPoints.front();
  auto cell = [&](std::size_t i) { return i < first.size() ? first[i] : std::string(); };
  // The start row takes the typed texts as they are, without the three-decimal formatting of
  // computed rows.
  run.mainPoints.push_back({cell(0), halvoText(kTextStraight), kInfiniteRadius, cell(1), cell(2)});
  // Clears the rows gathered so far, so that a failed run never hands back a partial table. The
  // caller's points stay sorted, which the reported row number relies on.
  auto fail = [&](std::size_t row, unsigned failure) {
    run.mainPoints.clear();
    run.failedRow = row;
    run.failure = failure;
    return run;
  };
  for (std::size_t i = 1; i < intersectionPoints.size(); ++i) {
    if (goOn && !goOn(i - 1, intersectionPoints.size() - 1)) {
      run.mainPoints.clear();
      run.stopped = true;
      return run;
    }
    const IntersectionPoint previous = intersectionPointOf(intersectionPoints[i - 1]);
    const IntersectionPoint point = intersectionPointOf(intersectionPoints[i]);
    // Without a tangent between two points every direction would be made up.
    if (point.x == previous.x && point.y == previous.y) {
      // i counts from 0, so as a number from 1 it names the previous row and i + 1 the current
      // one.
      run.earlierRow = i;
      return fail(i + 1, kTextDuplicatePoints);
    }
    const auto candidates = ComputeMainPoints(point, previous.x, previous.y);
    if (!candidates) {
      // The optional carries no reason, so the refusal is asked for again; 0 here means the input
      // was acceptable but a result was not finite.
      const unsigned refusal = mainPointRefusal(point);
      return fail(i + 1, refusal != 0 ? refusal : kTextNotFinite);
    }
    for (const RowCells& candidate : *candidates) AppendMainPoint(run.mainPoints, candidate);
  }
  // The last point is done too: a bar that stopped one short would read as work left over.
  if (goOn) goOn(intersectionPoints.size() - 1, intersectionPoints.size() - 1);
  return run;
}

}  // namespace halvo
