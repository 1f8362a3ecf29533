// RINEX 2 observation files compressed into Compact RINEX (`CompressToCompactRinex`): any
// input gives a compact file or a failure naming file and line; a compact file written is
// one the test-only expander reads whole.

#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "fuzz/FuzzWorkspace.h"
#include "tools/crinex-expand/CompactRinexExpand.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source = fuzz::writeInput("crinex/site0010.21o", data, size);
  CString output;
  CString error;
  const HRESULT result = CompressToCompactRinex(source, fuzz::workFolder() + "/crinex/out", output, "fuzz", &error);
  if (result != S_OK) {
    fuzz::require(!error.empty(), "a failure says why");
    return 0;
  }
  std::ifstream in(output, std::ios::binary);
  const std::string compact((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string restored;
  std::string expandError;
  fuzz::require(crinexexpand::expand(compact, restored, expandError), "the compact file expands");
  std::remove(output.c_str());
  return 0;
}
