/*
 * Builds RINEX 2 observation text whose layout is fixed to the column, so tests can patch it by
 * offset and foretell the line an error falls on. handMadeFile() writes the header, then one
 * handMadeEpoch() for each list entry, whose position serves as the second and as the seed of the
 * values. Nothing random goes in: the same epochs give the same bytes.
 */
#include "Components/Brevin/rinex/tests/CompactRinexFiles.h"

#include <cstdio>

namespace compacttest {

namespace {

// The text is padded or cut to 60 columns, so the label starts at column 61; a 20-character label
// makes a line of 81 bytes with its LF.
std::string label(const std::string& text, const char* name) {
  std::string line = text;
  line.resize(60, ' ');
  return line + name + "\n";
}

}  // namespace

std::string handMadeHeader() {
  return label("     2.11           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE") +
         label("hand", "MARKER NAME") + label("     3    C1    L1    S1", "# / TYPES OF OBSERV") +
         label("", "END OF HEADER");
}

std::vector<std::string> satellites(int count) {
  std::vector<std::string> ids;
  for (int i = 1; i <= count; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "%c%02d", i <= 32 ? 'G' : 'R', i <= 32 ? i : i - 32);
    ids.push_back(id);
  }
  return ids;
}

std::string handMadeEpoch(int index, const HandMadeEpoch& epoch) {
  char text[160];
  // This fills 32 columns, so twelve satellites end at column 68. The index is the seconds field
  // and has to stay below 60.
  std::snprintf(text, sizeof text, " 21  1  1  0  0%11.7f  0%3zu", static_cast<double>(index), epoch.satellites.size());
  std::string first = text;
  std::vector<std::string> more;
  for (std::size_t i = 0; i < epoch.satellites.size(); ++i) {
    if (i < 12) {
      first += epoch.satellites[i];
    } else {
      if (i % 12 == 0) more.push_back(std::string(32, ' '));
      more.back() += epoch.satellites[i];
    }
  }
  if (epoch.clock != Clock::None) {
    // Shifted needs fewer than twelve satellites: with twelve, cutting to 67 columns would take
    // the last character of the list.
    first.resize(epoch.clock == Clock::Shifted ? 67 : 68, ' ');
    std::snprintf(text, sizeof text, "%12.9f", -0.000123456 + 0.000000789 * index);
    first += text;
  }
  std::string lines = first + "\n";
  for (const std::string& line : more) lines += line + "\n";
  for (std::size_t i = 0; i < epoch.satellites.size(); ++i) {
    const double base = 20000000.0 + 1234.567 * static_cast<double>(i);
    const double range = base + 700.125 * index + 0.004 * index * index;
    const double phase = -range / 0.19 + (index == 3 && i == 1 ? 5000000.0 : 0.0);  // a cycle slip
    std::snprintf(text, sizeof text, "%14.3f  %14.3f%c%c%14.3f", range, phase, index == 3 && i == 1 ? '1' : ' ',
                  '0' + static_cast<char>((index + static_cast<int>(i)) % 3 + 6), 40.0 + static_cast<double>(i % 7));
    lines += std::string(text) + "\n";
  }
  return lines;
}

std::string handMadeFile(const std::vector<HandMadeEpoch>& epochs) {
  std::string file = handMadeHeader();
  for (std::size_t i = 0; i < epochs.size(); ++i) file += handMadeEpoch(static_cast<int>(i), epochs[i]);
  return file;
}

}  // namespace compacttest
