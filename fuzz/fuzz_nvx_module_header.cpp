// Files the class library judges as programs or libraries by their headers (ELF and PE,
// never loaded or run): any file gives an answer without reading past its end.

#include "Nvx/Dll/NvxModuleHeader.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("module.bin", data, size);
  const NvxModuleKind kind = NvxJudgeModuleFile(path);
  fuzz::require(size >= 2 || kind == NvxModuleKind::None, "a file too short for any header is nothing");
  return 0;
}
