// Older code lists (.cde): classified, rewritten as Tesk records, and those read into a
// code-list database.

#include "codelist/library/conversion/ClcConverter.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.cde", data, size);
  const std::string folder = fuzz::workFolder();
  int kind = 0;
  int flags = 0;
  // The answer is ignored: classification only has to survive arbitrary bytes, and conversion is
  // tried whatever kind it reports.
  clc::ClcClassifyFile(path.c_str(), &kind, &flags);
  const std::string tesk = folder + "/converted.tesk";
  const int converted = clc::ClcConvertFileTesk(path.c_str(), tesk.c_str(), nullptr, clc::ClcCodelist);
  // Rejecting the input is a normal outcome and ends the run quietly. Once conversion reports
  // either of these two codes, the import of its output must also end in one of them.
  if (converted == clc::ClcOk || converted == clc::ClcValuesCut) {
    const int imported = clc::ClcImportCdeCodelist(tesk.c_str(), (folder + "/imported.crf").c_str(), nullptr,
                                                   clc::ClcCodelist);
    fuzz::require(imported == clc::ClcOk || imported == clc::ClcValuesCut, "converted records import");
  }
  return 0;
}
