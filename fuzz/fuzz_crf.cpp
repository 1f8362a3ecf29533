// Code-list database files (.crf): opened by the database manager, listed, walked record
// by record, written as Tesk records and as an interchange file that imports again.

#include "codelist/library/conversion/ClcConverter.h"
#include "fuzz/FuzzWorkspace.h"
#include "maker/tarn025/Tarn025.h"
#include "maker/tarn025/TarnDump.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.crf", data, size);
  const std::string folder = fuzz::workFolder();
  std::string listing;
  // The listing is made from the path alone, before the database manager opens the file, so it
  // also covers files that TRN_Open refuses.
  tarn::dumpFile(path, listing);
  int kind = 0;
  int flags = 0;
  clc::ClcClassifyFile(path.c_str(), &kind, &flags);
  if (TRN_SetWorkDB(folder.c_str()) == TRN_OK) {
    _TRN_CODELIST list{};
    // A bare name, because the work folder was set just above; it must match the name given to
    // writeInput.
    std::strcpy(list.fileName, "input.crf");
    short handle = -1;
    const short opened = TRN_Open(&list, &handle, TRN_MODE_SHOW);
    if (opened == TRN_OK || opened == TRN_OLDER_RELEASE) {
      _TRN_LAYER layer{};
      // The body is empty because reading each record is the test; the same buffer is reused until
      // a read returns something other than TRN_OK.
      for (short s = TRN_Read(handle, &layer, TRN_READ_FIRST); s == TRN_OK; s = TRN_Read(handle, &layer, TRN_READ_NEXT)) {
      }
      _TRN_THEMCODE code{};
      for (short s = TRN_Read(handle, &code, TRN_READ_FIRST); s == TRN_OK; s = TRN_Read(handle, &code, TRN_READ_NEXT)) {
        TRN_CODE_SHORTCUT shortcut{code.id, 0};
        // The lookup runs on the same handle in the middle of the code walk, so it also exercises
        // the next TRN_READ_NEXT after a search. Its result is ignored.
        TRN_Find(handle, &shortcut, TRN_KEY_OF_CODE, 1);
      }
      TRN_Close(handle);
    }
  }
  // Tried even when the open above failed.
  clc::ClcWriteCodelistTesk(path.c_str(), (folder + "/codes.tesk").c_str(), nullptr, clc::ClcCodelist);
  const std::string ivr = folder + "/exported.ivr";
  // Only a fully successful export binds the import, which must then return ClcOk itself; cut
  // values are not accepted here.
  if (clc::ClcExportCodelistIvra(path.c_str(), ivr.c_str(), nullptr, clc::ClcCodelist) == clc::ClcOk)
    fuzz::require(clc::ClcAnalyseIvraFile(ivr.c_str(), (folder + "/back.crf").c_str(), nullptr, clc::ClcCodelist) ==
                      clc::ClcOk,
                  "an exported code list imports again");
  return 0;
}
