// tarn-dump FILE…: prints code-list database files (.crf, .ref) in a readable form.
// Exit status 0 when every file was printed, 1 when one is no code-list database.

#include "maker/tarn025/TarnDump.h"
#include "platform/fs/FileFromText.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: tarn-dump FILE...\n", stderr);
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::string listing;
    const bool ok = tarn::dumpFile(platform::fs::pathOfText(argv[i]).native(), listing);
    std::fputs(listing.c_str(), ok ? stdout : stderr);
    if (!ok) status = 1;
  }
  return status;
}
