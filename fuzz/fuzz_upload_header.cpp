// Upload-file headers (CDlInfoObject::ReadFileHeader), read by path as the install wizard and
// the upload list read them: the same bytes under a binary name and as ".app" and ".par"
// INI variants. A header that reads must name an upload type.

#include "fuzz/FuzzWorkspace.h"
#include "software-upload/engine/DlInfoObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* name : {"input.bin", "input.app", "input.PAR"}) {
    const std::string path = fuzz::writeInput(name, data, size);
    upload::CDlInfoObject descriptor;
    const int result = descriptor.ReadFileHeader(path);
    fuzz::require(result == 0 || result == 2, "a regular file reads or is no upload object");
    if (result != 0) continue;
    const int type = descriptor.GetObjectType();
    fuzz::require((type >= 0 && type <= 6) || (type >= 100 && type <= 111) || type == 202 || type == 204 ||
                      type == 211 || type == 220,
                  "a header that reads names an upload type");
    fuzz::require(descriptor.GetFilePath() == path, "the descriptor keeps its path");
  }
  return 0;
}
