#pragma once
// GPS times as pairs of week and milliseconds of the week, compared and moved as one count.

#include <cstdint>

namespace qctime {

inline constexpr std::uint64_t kWeekMs = 604800000;

inline std::uint64_t Total(std::uint32_t week, std::uint32_t ms) { return week * kWeekMs + ms; }
inline void Split(std::uint64_t total, std::uint32_t& week, std::uint32_t& ms) {
  week = static_cast<std::uint32_t>(total / kWeekMs);
  ms = static_cast<std::uint32_t>(total % kWeekMs);
}
// Week first, then milliseconds.
inline bool Before(std::uint32_t week, std::uint32_t ms, std::uint32_t otherWeek, std::uint32_t otherMs) {
  return week < otherWeek || (week == otherWeek && ms < otherMs);
}

}  // namespace qctime
