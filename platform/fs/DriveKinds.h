#pragma once
// What kind of medium a drive letter stands for, and its volume serial number, read from
// the mount table: the mount that holds the drive's folder most closely (longest mount
// point) decides. Network file systems are network drives, iso9660/udf CD-ROMs,
// tmpfs/ramfs RAM disks, media under /media or /run/media (or letters mapped as
// removable) removable drives, everything else fixed. The serial is the first eight hex
// digits of the file system's UUID (the /dev/disk/by-uuid link naming the mount's device),
// as a FAT volume shows it ("1A2B-3C4D" -> 0x1A2B3C4D). Tests give a mount table and a
// by-uuid folder of their own (ScopedMountTable).

#include "platform/fs/DriveMap.h"
#include "platform/fs/MountTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::fs {

enum class DriveKind { Fixed, Removable, Network, CdRom, RamDisk };

// The mount that holds folder most closely; nullopt when the table names none.
std::optional<MountEntry> mountOf(const std::string& folder);
DriveKind driveKind(const Drive& drive);
std::optional<std::uint32_t> driveSerial(const Drive& drive);
// The serial of a UUID text: its first eight hex digits; nullopt with fewer.
std::optional<std::uint32_t> serialFromUuid(const std::string& uuid);

// A test's mount table (a file in /proc/mounts form) and by-uuid folder, undone when the
// guard goes. The drive map takes its removable drives from that table too.
class ScopedMountTable {
 public:
  ScopedMountTable(std::string mountsFile, std::string byUuidFolder);
  ~ScopedMountTable();
  ScopedMountTable(const ScopedMountTable&) = delete;
  ScopedMountTable& operator=(const ScopedMountTable&) = delete;

 private:
  ScopedMountTableSource table_;
};

}  // namespace platform::fs
