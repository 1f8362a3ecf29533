#include "data-exchange/drivers/ReceiveTarget.h"

#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverPaths.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveMap.h"

namespace drivers {

int MayReceiveInto(const std::string& drivePath) {
  const std::string native = platform::fs::driveToNative(drivePath);
  // A path no drive holds is refused where the file is opened, as before.
  if (native.empty()) return 1;
  const platform::fs::Result refused = platform::fs::checkReplacement(native, platform::fs::intoFolder(platform::fs::readsNothing()));
  if (refused) return 1;
  ShowPcFileError(FileErrorInDriveForm(drivePath, refused.error));
  return 0;
}

}  // namespace drivers
