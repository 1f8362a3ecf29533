// The code-list converter on the zoo's drive T: a code list exported to an interchange file
// (as Kdr's Output to Ivra and Vexa's code-list upload give it a list's file) reads the list of
// the very file it is given: a name in UTF-8 beside its twin in GBK bytes included.

#include "tests/same-file/SameFileRow.h"

#include "codelist/library/conversion/CLConverter.h"
#include "codelist/library/conversion/ClcConverter.h"
#include "maker/tarn025/Tarn025.h"
#include "tools/testsupport/TestSupport.h"

#include <cstring>
#include <string>

namespace samefile {
namespace {

// A code-list database whose one list is named "L<index>": each file of the zoo a list of its
// own, told apart by what an export writes.
std::string codelistBytes(std::size_t index) {
  testsupport::TempDir dir;
  if (TRN_SetWorkDB(dir.path().c_str()) != TRN_OK) return {};
  _TRN_CODELIST list{};
  const std::string name = "L" + std::to_string(index);
  std::memcpy(list.name, name.data(), name.size());
  std::memcpy(list.fileName, "list.crf", 8);
  short handle = -1;
  if (TRN_Create(&list) != TRN_OK || TRN_Open(&list, &handle, TRN_MODE_EDIT) != TRN_OK) return {};
  TRN_Close(handle);
  return dir.read("list.crf");
}

Row exportedToIvra() {
  Row row;
  row.surface = "the code-list converter: a list's file exported to Ivra";
  row.extension = ".crf";
  row.content = codelistBytes;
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
    const std::vector<std::string> names = allNames();
    Outcome read{Act::Read, {}, {}, {}};
    for (std::size_t i = 0; i < names.size(); ++i)
      if (list == "L" + std::to_string(i)) read.seen = zoo.bytesOf(names[i]);
    return read;
  };
  return row;
}

}  // namespace

std::vector<Row> codeListRows() { return {exportedToIvra()}; }

}  // namespace samefile
