// Tesk code-list records (.tesk, 8-character words): classified and read into a
// code-list database that then writes Tesk records again.

#include "codelist/library/conversion/ClcConverter.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.tesk", data, size);
  const std::string folder = fuzz::workFolder();
  int kind = 0;
  int flags = 0;
  clc::ClcClassifyFile(path.c_str(), &kind, &flags);
  const std::string crf = folder + "/imported.crf";
  const int imported = clc::ClcImportCdeCodelist(path.c_str(), crf.c_str(), nullptr, clc::ClcCodelist);
  if (imported == clc::ClcOk || imported == clc::ClcValuesCut) {
    const int written = clc::ClcWriteCodelistTesk(crf.c_str(), (folder + "/again.tesk").c_str(), nullptr,
                                                  clc::ClcCodelist);
    fuzz::require(written == clc::ClcOk || written == clc::ClcValuesCut, "an imported code list writes again");
  }
  return 0;
}
