#pragma once
// One spin step of the numeric edits, as plain functions: the next value by a step or
// through a list of discrete values, and whether it is taken, wrapped, clamped or refused
// with a beep at the ends of the range.

#include "Nvx/Dll/NvxResource.h"

#include <cstdint>
#include <vector>

template <typename T>
struct NvxEditSpinOutcome {
  // Take value; otherwise the edit beeps and keeps its value.
  bool take = false;
  T value{};
};

// The step of the floating-point edit: |floatingStep| when that is at least DBL_EPSILON,
// else |integerStep|, divided by ten while the range holds fewer than ten steps (never for
// an empty or unusable range, so a range of one value cannot loop).
NVX_API double NvxEditFloatingStep(double floatingStep, int integerStep, double minimum, double maximum);

// The listed value next to current: the nearest one at or below it (up) or at or above it
// (down), first on ties, then one further on with wrap-around; the first one when none is.
NVX_API double NvxEditNextListedDouble(bool up, double current, const std::vector<double>& values);
// The same for 32-bit values, distances signed 32-bit as the integer edit measures them.
NVX_API std::int32_t NvxEditNextListedInteger(bool up, std::int32_t current, const std::vector<std::int32_t>& values);

// One step of the floating-point edit from current (values of more than one entry take
// the listed step). In range: taken. Out of range with wrapping: a value from inside the
// range wraps to the other end, one from outside is clamped. Without wrapping: a step out
// of the range is refused, a step from outside the range is taken as it is.
NVX_API NvxEditSpinOutcome<double> NvxEditSpinDouble(bool up, double current, double minimum, double maximum,
                                                     double step, bool wrap, const std::vector<double>& values);

// The same for the integer edit with 32-bit values: the arithmetic wraps around, and
// every comparison is unsigned for the unsigned types.
NVX_API NvxEditSpinOutcome<std::uint32_t> NvxEditSpinInteger(bool up, std::uint32_t current, std::uint32_t minimum,
                                                             std::uint32_t maximum, std::uint32_t step, bool wrap,
                                                             bool isUnsigned, const std::vector<std::int32_t>& values);
