// crinex-expand COMPACT: writes the restored RINEX 2 observation file to standard output.
#include "tools/crinex-expand/CompactRinexExpand.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: crinex-expand COMPACT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string rinex;
  std::string error;
  // An unreadable file skips expand() and so leaves error empty, which selects the "cannot be
  // read" text. Standard output gets nothing unless the whole file was restored.
  if (!in || !crinexexpand::expand(all.str(), rinex, error)) {
    std::cerr << argv[1] << ": " << (error.empty() ? "cannot be read" : error) << "\n";
    return 1;
  }
  std::cout << rinex;
  return 0;
}
