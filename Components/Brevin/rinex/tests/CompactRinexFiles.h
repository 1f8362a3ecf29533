#pragma once
// Small hand-made RINEX 2 observation files for the compact RINEX tests: three types
// (C1 L1 S1), epochs a second apart from 1 January 2021, any satellite list, the clock
// offset in its columns, shifted one column left, or left out.

#include <string>
#include <vector>

namespace compacttest {

enum class Clock { None, Standard, Shifted };

struct HandMadeEpoch {
  std::vector<std::string> satellites;  // "G01", …
  Clock clock = Clock::Standard;
};

// The header of the hand-made files.
std::string handMadeHeader();
// One epoch: its lines, with the values and flags of epoch index for each satellite.
std::string handMadeEpoch(int index, const HandMadeEpoch& epoch);
// Header and epochs 0, 1, … of the given forms.
std::string handMadeFile(const std::vector<HandMadeEpoch>& epochs);
// Satellites G01 … of the given count (beyond 32: R01 …).
std::vector<std::string> satellites(int count);

}  // namespace compacttest
