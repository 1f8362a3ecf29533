#pragma once
// The public RINEX files of testdata/gnss and whole-file reads for the RINEX reader tests.

#include <fstream>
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

}  // namespace rinextest
