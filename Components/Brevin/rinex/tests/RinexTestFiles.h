#pragma once
// The public RINEX files of testdata/gnss and whole-file reads for the RINEX reader tests.

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace rinextest {

inline const std::string kGnss = std::string(TERRAK_TESTDATA_DIR) + "/gnss/";

// The file's bytes; empty when it cannot be read.
inline std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// An observation file of the header of delf0010.21o and a body of new-site events (a name)
// and one-satellite epochs (a second after midnight, 1 January 2021), in the given order.
struct MarkerStep {
  const char* siteName = nullptr;  // an event of flag 3 with MARKER NAME
  int second = 0;                  // else an epoch
};
inline std::string markersFile(std::initializer_list<MarkerStep> steps) {
  std::string text = contents(kGnss + "obs/delf0010.21o");
  text = text.substr(0, text.find("END OF HEADER") + 14);
  char line[160];
  for (const MarkerStep& step : steps) {
    if (step.siteName != nullptr) {
      std::snprintf(line, sizeof line, "%28s3  1\n%-60sMARKER NAME\n", "", step.siteName);
    } else {
      std::snprintf(line, sizeof line, " 21  1  1  0  0%11.7f  0  1G07\n", static_cast<double>(step.second));
    }
    text += line;
    if (step.siteName == nullptr) {
      text += "  20000000.000    20000000.000    20000000.000    20000000.000    20000000.000\n";
      text += "        40.000          22.000\n";
    }
  }
  return text;
}

}  // namespace rinextest
