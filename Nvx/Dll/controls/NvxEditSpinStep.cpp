/*
 * Works out where one spin click takes a numeric value. The next value comes from a fixed step or
 * from a list of discrete values, and is then compared with the range to decide whether it is
 * taken, replaced by an end of the range, or refused. The floating-point and integer paths share
 * the list search but measure distance in their own type. Nothing here keeps state, so the caller
 * passes in the current value and stores the outcome.
 */
#include "Nvx/Dll/controls/NvxEditSpinStep.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// The list must be ascending for "up" to mean a larger value. With 10, 20, 30 and current 25, up
// finds 20 (distance 5) and moves on to 30, while down finds 30 and moves back to 20.
template <typename Value, typename Distance>
Value nextListed(bool up, Value current, const std::vector<Value>& values, Distance start, Distance (*distance)(Value, Value)) {
  if (values.empty()) return current;
  Distance best = start;
  long index = -1;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Distance d = up ? distance(current, values[i]) : distance(values[i], current);
    // A negative distance means the entry lies on the wrong side of current. The strict comparison
    // keeps the first of equal entries.
    if (d >= 0 && d < best) {
      best = d;
      index = static_cast<long>(i);
    }
  }
  // With no match index is still -1, so up lands on the first entry, while down reaches -2 and
  // becomes the last one.
  index += up ? 1 : -1;
  const long count = static_cast<long>(values.size());
  if (index < 0) index = count - 1;
  if (index >= count) index = 0;
  return values[static_cast<std::size_t>(index)];
}

double doubleDistance(double a, double b) { return a - b; }
// Subtracting as unsigned avoids signed overflow, which is undefined. A gap too wide for 32 bits
// comes out negative and is skipped by the search: 2147483647 minus -1 gives -2147483648.
std::int32_t integerDistance(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Below, inside or above the range under the given order.
template <typename Less>
NvxEditSpinOutcome<std::uint32_t> decide(std::uint32_t current, std::uint32_t next, std::uint32_t minimum,
                                         std::uint32_t maximum, bool wrap, Less less) {
  // Where the value started matters as much as where it lands. With range 0 to 10 and wrapping, 10
  // plus 3 goes to 0, but 20 plus 3 is clamped to 10.
  const bool wasInRange = !less(current, minimum) && !less(maximum, current);
  const bool below = less(next, minimum);
  const bool above = less(maximum, next);
  if (!below && !above) return {true, next};
  if (wrap) {
    if (wasInRange) return {true, below ? maximum : minimum};
    return {true, below ? minimum : maximum};
  }
  if (wasInRange) return {false, current};
  // Taking a value that is still outside lets the user walk back towards the range, as from 20 to
  // 17 when the maximum is 10.
  return {true, next};
}

}  // namespace

double NvxEditFloatingStep(double floatingStep, int integerStep, double minimum, double maximum) {
  double step = std::fabs(floatingStep) >= DBL_EPSILON ? std::fabs(floatingStep) : std::fabs(static_cast<double>(integerStep));
  const double span = maximum - minimum;
  // The negated comparisons also catch NaN. For a range of 0 to 5 and a step of 1 the loop below
  // divides once, since 5 steps are too few and 50 are enough.
  if (!(span > 0.0) || !(step > 0.0)) return step;
  while (span / step < 10.0 && step / 10.0 > 0.0) step /= 10.0;
  return step;
}

double NvxEditNextListedDouble(bool up, double current, const std::vector<double>& values) {
  return nextListed<double, double>(up, current, values, DBL_MAX, &doubleDistance);
}

std::int32_t NvxEditNextListedInteger(bool up, std::int32_t current, const std::vector<std::int32_t>& values) {
  return nextListed<std::int32_t, std::int32_t>(up, current, values, 2147483647, &integerDistance);
}

NvxEditSpinOutcome<double> NvxEditSpinDouble(bool up, double current, double minimum, double maximum, double step,
                                             bool wrap, const std::vector<double>& values) {
  const bool wasInRange = minimum <= current && current <= maximum;
  const double next = values.size() > 1 ? NvxEditNextListedDouble(up, current, values) : up ? current + step : current - step;
  if (minimum <= next && next <= maximum) return {true, next};
  if (wrap) {
    if (wasInRange) return {true, next < minimum ? maximum : minimum};
    return {true, next < minimum ? minimum : maximum};
  }
  if (wasInRange) return {false, current};
  return {true, next};
}

NvxEditSpinOutcome<std::uint32_t> NvxEditSpinInteger(bool up, std::uint32_t current, std::uint32_t minimum,
                                                     std::uint32_t maximum, std::uint32_t step, bool wrap,
                                                     bool isUnsigned, const std::vector<std::int32_t>& values) {
  const std::uint32_t next =
      values.size() > 1 ? static_cast<std::uint32_t>(NvxEditNextListedInteger(up, static_cast<std::int32_t>(current), values))
      : up             ? current + step
                       : current - step;
  // Only the ordering depends on signedness, as the bits of the sum are the same either way.
  // Signed, 1 minus 2 is -1 and lies below a minimum of 0.
  if (isUnsigned) return decide(current, next, minimum, maximum, wrap, [](std::uint32_t a, std::uint32_t b) { return a < b; });
  return decide(current, next, minimum, maximum, wrap, [](std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a) < static_cast<std::int32_t>(b);
  });
}
