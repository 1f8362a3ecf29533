// The code-list converter on the zoo's drive T: a code list exported to an interchange file
// (as Kdr's Output to Ivra and Vexa's code-list upload give it a list's file) reads the list of
// the very file it is given: a name in UTF-8 beside its twin in GBK bytes included.

#include "tests/same-file/CodeListFiles.h"
#include "tests/same-file/SameFileRow.h"

#include "codelist/library/conversion/CLConverter.h"
#include "codelist/library/conversion/ClcConverter.h"
#include "tools/testsupport/TestSupport.h"

#include <string>

namespace samefile {
namespace {

Row exportedToIvra() {
  Row row;
  row.surface = "the code-list converter: a list's file exported to Ivra";
  row.extension = ".crf";
  row.content = codeListFileBytes;
  // The text "T:\a\b.crf" could name a\b.crf or the b.crf of the folder a: refused.
  row.refuses = [](const std::string& name) { return name == kBackslash || name == kInBackslashFolder; };
  row.run = [](const Zoo& zoo, const std::string& name) {
    testsupport::TempDir out;
    const std::string ivr = out.file("out.ivr");
    clc::ClcTakeFailureReason();
    if (clc::ClcExportCodelistIvra(zoo.path(name).c_str(), ivr.c_str(), nullptr, clc::ClcCodelist) != clc::ClcOk) {
      Outcome refused;
      refused.refusal = clc::ClcTakeFailureReason();
      return refused;
    }
    // The list the export wrote names the file it read.
    const std::string list = CCLConverter().ReadCodelistNameFromIvra(ivr);
    return Outcome{Act::Read, zooBytesOfList(zoo, list), {}, {}};
  };
  return row;
}

}  // namespace

std::vector<Row> codeListRows() { return {exportedToIvra()}; }

}  // namespace samefile
