// Version values of a suite binary (CQv32FileVersionInfo): the bytes are the file whose
// ".nvx_version" section is read through its ELF section headers; a refused file must say
// where, and what was read must be queryable.

#include "FuzzWorkspace.h"
#include "maker/qv32220/VersionInfo.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("version/input.so", data, size);
  CQv32FileVersionInfo info;
  const int opened = info.Open(path.c_str());
  fuzz::require(opened || info.GetLastErrorText().find(path) != std::string::npos, "the error names the file");
  char buffer[16] = "x";
  info.QueryValue(buffer, sizeof buffer, "FileVersion", 0);
  fuzz::require(std::string(buffer).size() < sizeof buffer, "the value fits its buffer");
  return 0;
}
