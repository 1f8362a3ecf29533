// Format files (.frt, full and short form): the reader with and without keeping the header
// texts, and the writer of both forms for every file the reader took.

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFileReader.h"
#include "format/engine/FrtFileWriter.h"
#include "format/engine/FrtFormat.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.frt", data, size);

  FrtFormat headerOnly;
  FrtFileReader::ReadHeader(&headerOnly, path.c_str(), false, false);

  FrtFormat format;
  if (FrtFileReader::ReadFile(&format, path.c_str(), true, false) != kFrtOk) return 0;
  for (const int kind : {1, 2}) {
    const std::string written = fuzz::workFolder() + "/written.frt";
    FrtFileWriter::WriteFile(&format, written.c_str(), kind);
  }
  return 0;
}
