/*
 * Checks a receive's PC target before the transfer: one function tests the file and shows the
 * refusal itself, while for a folder aimed at one named file the test and the box are separate
 * calls.
 */
#include "data-exchange/drivers/ReceiveTarget.h"

#include "data-exchange/application/fileutil/PcFile.h"
#include "data-exchange/application/fileutil/ShownPcPath.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverPaths.h"
#include "platform/fs/AtomicSave.h"
#include "data-exchange/drivers/TreeItemData.h"
#include "platform/text/Codepage.h"

namespace drivers {

int MayReceiveInto(const std::string& drivePath) {
  const std::string native = fileutil::NativePcPath(drivePath);
  // A path that names no file to write is refused where the file is opened, as before.
  if (native.empty()) return 1;
  const platform::fs::Result refused = platform::fs::checkReplacement(native, platform::fs::intoFolder(platform::fs::readsNothing()));
  // Despite its name, the result is true when the replacement is allowed; its error is used only
  // in the other case.
  if (refused) return 1;
  ShowPcFileError(FileErrorInDriveForm(drivePath, refused.error));
  return 0;
}

bool FolderIntoNamedFile(int sourceData, int targetData) {
  // A code list folder (0x44B) onto a named file (0x818) leaves 0x08 and 0x800, so true; a card
  // file (0x487) has neither source bit, so false.
  return (targetData & TID_NAMED_FILE) != 0 && (sourceData & (TID_FOLDER | TID_ROOT)) != 0;
}

void RefuseFolderIntoNamedFile(const std::string& source, const std::string& target) {
  ShowErrorWithDetail(905, 906, 312, platform::text::gbkToUtf8(source) + "\n" + fileutil::ShownPcPath(target));
}

}  // namespace drivers
