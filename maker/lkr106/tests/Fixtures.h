/*
 * Loads the named frame bytes that the tests compare against, and looks them up by name.
 */
#pragma once
// The hex fixtures of testdata/lkr106/frames.txt, by name, in file order.

#include "tools/testsupport/TestSupport.h"

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lkr106::testing {

using NamedFrames = std::vector<std::pair<std::string, std::string>>;

inline NamedFrames loadFrames() {
  NamedFrames out;
  std::ifstream in(testsupport::testdataPath("lkr106/frames.txt"));
  std::string line;
  while (std::getline(in, line)) {
    // A usable line is a name, a tab, then hex pairs parted by blanks: "x", tab, "41 0D" gives the
    // name x and two bytes. Blank lines, # lines and lines without a tab are skipped.
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::istringstream hex(line.substr(tab + 1));
    std::string bytes, pair;
    while (hex >> pair) bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
    out.emplace_back(line.substr(0, tab), bytes);
  }
  return out;
}

// An unknown name gives an empty string, which callers check for.
inline std::string frameNamed(const NamedFrames& frames, const std::string& name) {
  for (const auto& [n, bytes] : frames)
    if (n == name) return bytes;
  return {};
}

}  // namespace lkr106::testing
