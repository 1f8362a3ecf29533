// rinex-dump: prints what the RINEX 2 reader hands its listener for one or more files.

#include "tools/rinex-dump/RinexDump.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rinex-dump FILE...\n");
    return 2;
  }
  const std::vector<std::string> lines = rinexdump::dumpRinexFiles(std::vector<std::string>(argv + 1, argv + argc));
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return lines.back() == "status 0" ? 0 : 1;
}
