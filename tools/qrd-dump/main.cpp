// qrd-dump: prints what the raw readers find in a raw receiver file and hand their sinks.

#include "tools/qrd-dump/RawDump.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qrd-dump FILE\n");
    return 2;
  }
  const std::vector<std::string> lines = qrddump::dumpRawFile(argv[1]);
  if (lines.empty()) {
    std::fprintf(stderr, "qrd-dump: %s is not a raw receiver file of either generation\n", argv[1]);
    return 1;
  }
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return 0;
}
