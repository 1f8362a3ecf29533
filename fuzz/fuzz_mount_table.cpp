// Drive kinds and serials from a mount table (platform/fs DriveKinds): the bytes are the
// table; the closest mount must hold the folder asked about, and a serial needs a device.

#include "FuzzWorkspace.h"
#include "platform/fs/DriveKinds.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string table = fuzz::writeInput("mounts/table", data, size);
  platform::fs::ScopedMountTable scoped(table, fuzz::workFolder() + "/by-uuid");
  for (const char* folder : {"/", "/media/usb stick/data", "/srv/jobs/2026"}) {
    const auto mount = platform::fs::mountOf(folder);
    const std::string asked = folder;
    fuzz::require(!mount || mount->mountPoint == "/" || asked == mount->mountPoint ||
                      asked.rfind(mount->mountPoint + "/", 0) == 0,
                  "the mount holds the folder");
    platform::fs::driveKind(platform::fs::Drive{'D', folder, false});
    fuzz::require(!platform::fs::driveSerial(platform::fs::Drive{'D', folder, false}) || mount,
                  "a serial needs a mount");
  }
  return 0;
}
