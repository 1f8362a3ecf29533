// The code-list converter on the zoo's drive T: a code list exported to an interchange file
// (as Kdr's Output to Ivra and Vexa's code-list upload give it a list's file) or written as
// Tesk code words reads the list of the very file it is given, and an interchange file read
// into a new list writes the very file it is given: a name in UTF-8 beside its twin in GBK
// bytes included.

#include "tests/same-file/CodeListFiles.h"
#include "tests/same-file/SameFileRow.h"

#include "codelist/library/conversion/CLConverter.h"
#include "codelist/library/conversion/ClcConverter.h"
#include "tools/testsupport/TestSupport.h"

#include <fstream>
#include <sstream>
#include <string>

namespace samefile {
namespace {

// The text "T:\a\b.crf" could name a\b.crf or the b.crf of the folder a: refused.
bool namesTwoFiles(const std::string& name) { return name == kBackslash || name == kInBackslashFolder; }

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Outcome refusedWithReason() {
  Outcome refused;
  refused.refusal = clc::ClcTakeFailureReason();
  return refused;
}

Row exportedToIvra() {
  Row row;
  row.surface = "the code-list converter: a list's file exported to Ivra";
  row.extension = ".crf";
  row.content = codeListFileBytes;
  row.refuses = namesTwoFiles;
  row.run = [](const Zoo& zoo, const std::string& name) {
    testsupport::TempDir out;
    const std::string ivr = out.file("out.ivr");
    clc::ClcTakeFailureReason();
    if (clc::ClcExportCodelistIvra(zoo.path(name).c_str(), ivr.c_str(), nullptr, clc::ClcCodelist) != clc::ClcOk)
      return refusedWithReason();
    // The list the export wrote names the file it read.
    const std::string list = CCLConverter().ReadCodelistNameFromIvra(ivr);
    return Outcome{Act::Read, zooBytesOfList(zoo, list), {}, {}};
  };
  return row;
}

Row writtenAsTeskWords() {
  Row row;
  row.surface = "the code-list converter: a list's file written as Tesk code words";
  row.extension = ".crf";
  row.content = codeListFileWithCodeBytes;
  row.refuses = namesTwoFiles;
  row.run = [](const Zoo& zoo, const std::string& name) {
    testsupport::TempDir out;
    const std::string tesk = out.file("out.tesk");
    clc::ClcTakeFailureReason();
    if (clc::ClcWriteCodelistTesk(zoo.path(name).c_str(), tesk.c_str(), nullptr, clc::ClcCodelist) != clc::ClcOk)
      return refusedWithReason();
    return Outcome{Act::Read, zooBytesOfCodeWords(zoo, readAll(tesk)), {}, {}};
  };
  return row;
}

// The list read from an interchange file replaces the picked file: its new list is the
// interchange file's, every other file (its twin too) keeps its bytes.
Row importedFromIvra() {
  Row row;
  row.surface = "the code-list converter: an interchange file read into the picked list's file";
  row.extension = ".crf";
  row.content = codeListFileBytes;
  row.act = Act::Wrote;
  // A list is named after its file: the names GBK can hold, and those the text cannot tell.
  for (const std::string& name : allNames())
    if (gbkCanName(name) || namesTwoFiles(name)) row.names.push_back(name);
  row.refuses = namesTwoFiles;
  row.run = [](const Zoo& zoo, const std::string& name) {
    testsupport::TempDir in;
    const std::string ivr = in.write("in.ivr", interchangeFileBytes(kNotInTheZoo));
    clc::ClcTakeFailureReason();
    if (clc::ClcAnalyseIvraFile(ivr.c_str(), zoo.path(name).c_str(), nullptr, clc::ClcCodelist) != clc::ClcOk)
      return refusedWithReason();
    return Outcome{Act::Wrote, {}, {}, {}};
  };
  return row;
}

}  // namespace

std::vector<Row> codeListRows() { return {exportedToIvra(), writtenAsTeskWords(), importedFromIvra()}; }

}  // namespace samefile
