#pragma once
// The digits of "%.<decimals>f" for a magnitude, exactly as the run-time rules write them
// (the exact binary value rounded, an exact half away from zero), without building the
// exact decimal expansion: for writers of many fixed-point numbers (RINEX observation
// fields). formatFloat takes this path itself wherever it applies, so both always agree.

#include <cstddef>
#include <cstdint>

namespace platform::text {

class FixedDigits {
 public:
  // The longest text: the 14 digits of a value below 2^45 and the point.
  static constexpr std::size_t kLongest = 15;

  // Rounds magnitude (no sign) to decimals places. False, and nothing to write, outside the
  // range this decides exactly: decimals 0 to 9 and magnitude * 10^decimals below 2^45
  // (also for a negative magnitude, NaN and infinities).
  bool set(double magnitude, int decimals);
  // The digits, point and decimals: length() bytes written at out, nothing after them.
  std::size_t length() const { return length_; }
  void write(char* out) const;
  // Whether every digit is 0 (the value rounds to zero).
  bool isZero() const { return units_ == 0; }

 private:
  std::uint64_t units_ = 0;
  int decimals_ = 0;
  std::size_t length_ = 0;
};

}  // namespace platform::text
