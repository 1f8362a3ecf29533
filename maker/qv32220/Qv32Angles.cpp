#include "maker/qv32220/Qv32Angles.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxDecimals = 8;

int clampDecimals(int decimals) { return decimals < 0 || decimals > kMaxDecimals ? kMaxDecimals : decimals; }

double power10(int n) { return std::pow(10.0, n); }

// |value| x factor rounded to a whole number; 0 for what is not a number or does not fit.
std::int64_t roundedCount(double value, double factor) {
  const double scaled = std::fabs(value) * factor;
  if (!(scaled < 9.0e18)) return 0;
  return static_cast<std::int64_t>(std::llround(scaled));
}

struct Split {
  int sign = 1;
  std::int64_t units = 0;
  std::int64_t minutes = 0;
  std::int64_t scaledSeconds = 0;  // seconds x 10^decimals
};

// Splits |value| in steps of perUnit minutes and perMinute seconds, the seconds counted
// in 10^-decimals: the whole value is rounded once, then divided, so carries are exact.
Split splitScaled(double value, int decimals, double unitsPerWhole, int perUnit, int perMinute) {
  Split s;
  s.sign = value < 0 ? -1 : 1;
  const double scale = power10(decimals);
  const std::int64_t secondsPerUnit = static_cast<std::int64_t>(perUnit) * perMinute;
  const std::int64_t total = roundedCount(value, unitsPerWhole * scale);
  const auto perMinuteScaled = static_cast<std::int64_t>(perMinute * scale);
  const auto perUnitScaled = static_cast<std::int64_t>(secondsPerUnit * scale);
  s.units = total / perUnitScaled;
  const std::int64_t rest = total % perUnitScaled;
  s.minutes = rest / perMinuteScaled;
  s.scaledSeconds = rest % perMinuteScaled;
  return s;
}

// A packed value (D.MMSS or G.CCcc) into whole seconds (or cc) times 10^decimals, read
// from its digits: units, then two digits of minutes, then seconds with their decimals.
Split splitPacked(double packed, int decimals, int perUnit, int perMinute) {
  Split s;
  s.sign = packed < 0 ? -1 : 1;
  const double scale = power10(decimals);
  const std::int64_t digits = roundedCount(packed, 10000.0 * scale);
  const auto secondsDigits = static_cast<std::int64_t>(100 * scale);
  std::int64_t units = digits / (100 * secondsDigits);
  std::int64_t minutes = (digits / secondsDigits) % 100;
  std::int64_t seconds = digits % secondsDigits;
  // Carries: seconds or minutes that reach a whole minute or unit move up.
  const auto perMinuteScaled = static_cast<std::int64_t>(perMinute * scale);
  minutes += seconds / perMinuteScaled;
  seconds %= perMinuteScaled;
  units += minutes / perUnit;
  minutes %= perUnit;
  s.units = units;
  s.minutes = minutes;
  s.scaledSeconds = seconds;
  return s;
}

void fill(const Split& s, int decimals, int& sign, int& units, int& minutes, double& seconds) {
  sign = s.sign;
  units = static_cast<int>(s.units);
  minutes = static_cast<int>(s.minutes);
  seconds = static_cast<double>(s.scaledSeconds) / power10(decimals);
}

double join(int sign, double units, double minutes, double seconds) {
  const double packed = std::fabs(units) + std::fabs(minutes) / 100.0 + std::fabs(seconds) / 10000.0;
  return sign < 0 ? -packed : packed;
}

double packedOf(const Split& s, int decimals) {
  return join(s.sign, static_cast<double>(s.units), static_cast<double>(s.minutes),
              static_cast<double>(s.scaledSeconds) / power10(decimals));
}

}  // namespace

void Qv32DMS2DMS(double packed, int& sign, int& units, int& minutes, double& seconds, int decimals) {
  decimals = clampDecimals(decimals);
  fill(splitPacked(packed, decimals, 60, 60), decimals, sign, units, minutes, seconds);
}

void Qv32GCCC2GCCC(double packed, int& sign, int& units, int& minutes, double& seconds, int decimals) {
  decimals = clampDecimals(decimals);
  fill(splitPacked(packed, decimals, 100, 100), decimals, sign, units, minutes, seconds);
}

double Qv32DMS2DMS(int sign, int units, int minutes, double seconds) {
  // Seconds and minutes of 60 and more count in full: they carry, so 10 deg 0' 75" joins
  // to 10.0115, never to 10.0075 (which reads as 75").
  double wholeSeconds = std::fabs(seconds);
  const double extraMinutes = std::floor(wholeSeconds / 60.0);
  wholeSeconds -= extraMinutes * 60.0;
  const double allMinutes = std::fabs(static_cast<double>(minutes)) + extraMinutes;
  const double extraUnits = std::floor(allMinutes / 60.0);
  return join(sign, std::fabs(static_cast<double>(units)) + extraUnits, allMinutes - extraUnits * 60.0, wholeSeconds);
}

// With 100 c to the gon and 100 cc to the c the packed value is decimal gon, so parts of
// 100 and more carry by themselves.
double Qv32GCCC2GCCC(int sign, int units, int minutes, double seconds) { return join(sign, units, minutes, seconds); }

double Qv32DMS2Deg(int sign, int degrees, int minutes, double seconds) {
  const double value = std::abs(degrees) + std::abs(minutes) / 60.0 + std::fabs(seconds) / 3600.0;
  return sign < 0 ? -value : value;
}

double Qv32DMS2Rad(double packed) {
  int sign, degrees, minutes;
  double seconds;
  Qv32DMS2DMS(packed, sign, degrees, minutes, seconds, -1);
  return Qv32DMS2Deg(sign, degrees, minutes, seconds) * kPi / 180.0;
}

double Qv32GCCC2Rad(double packed) {
  int sign, gons, c;
  double cc;
  Qv32GCCC2GCCC(packed, sign, gons, c, cc, -1);
  const double value = gons + c / 100.0 + cc / 10000.0;
  return (sign < 0 ? -value : value) * kPi / 200.0;
}

double Qv32Rad2DMS(double radians, int decimals) {
  decimals = clampDecimals(decimals);
  // Degrees to seconds: 3600 per degree, 60 per minute.
  return packedOf(splitScaled(radians * 180.0 / kPi, decimals, 3600.0, 60, 60), decimals);
}

double Qv32Rad2GCCC(double radians, int decimals) {
  decimals = clampDecimals(decimals);
  // Gons to cc: 10000 per gon, 100 per c.
  return packedOf(splitScaled(radians * 200.0 / kPi, decimals, 10000.0, 100, 100), decimals);
}
