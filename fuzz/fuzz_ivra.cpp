// Interchange files (.ivr): the analyser in both modes, the classification, the code-list
// import and the point conversion. A code list the import took exports again, and that
// export imports again.

#include "codelist/library/conversion/ClcConverter.h"
#include "fuzz/FuzzWorkspace.h"
#include "maker/ivra015/Ivra015.h"

namespace {

short acceptAll(short, void*) { return IVR_OK; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.ivr", data, size);
  const std::string folder = fuzz::workFolder();
  const std::string errors = folder + "/input.err";
  IVR_Analyse(path.c_str(), errors.c_str(), acceptAll, IVR_MODE_CHECK, nullptr, nullptr);
  IVR_Analyse(path.c_str(), errors.c_str(), acceptAll, IVR_MODE_READ, nullptr, nullptr);
  int kind = 0;
  int flags = 0;
  clc::ClcClassifyFile(path.c_str(), &kind, &flags);
  clc::ClcCheckIvraFile(path.c_str(), (folder + "/points.tesk").c_str(), errors.c_str(), clc::ClcPoints);
  const std::string crf = folder + "/imported.crf";
  if (clc::ClcAnalyseIvraFile(path.c_str(), crf.c_str(), errors.c_str(), clc::ClcCodelist) != clc::ClcOk) return 0;
  const std::string again = folder + "/again.ivr";
  const int exported = clc::ClcExportCodelistIvra(crf.c_str(), again.c_str(), nullptr, clc::ClcCodelist);
  if (exported == clc::ClcOk)
    fuzz::require(clc::ClcAnalyseIvraFile(again.c_str(), (folder + "/again.crf").c_str(), errors.c_str(),
                                          clc::ClcCodelist) == clc::ClcOk,
                  "an exported code list imports again");
  return 0;
}
