/*
 * Classifies a drive and finds its volume serial from the mount that holds its folder. driveKind
 * and driveSerial both start from mountOf; driveSerial goes on from the mount's device to the
 * by-uuid link that points to it and reads the serial from the link's name. The by-uuid folder is
 * a process-wide string behind a mutex, which ScopedMountTable replaces during its lifetime.
 */
#include "platform/fs/DriveKinds.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>

namespace platform::fs {
namespace {

std::mutex& byUuidMutex() {
  static std::mutex m;
  return m;
}

std::string& byUuidFolder() {
  static std::string folder = "/dev/disk/by-uuid";
  return folder;
}

std::string currentByUuidFolder() {
  // A copy is returned, so the lock is not held while driveSerial walks the folder.
  std::lock_guard<std::mutex> lock(byUuidMutex());
  return byUuidFolder();
}

bool holds(const std::string& mountPoint, const std::string& folder) {
  // The root needs its own case because the test below would look for a leading "//". The slash
  // added there keeps /mnt/a from holding /mnt/ab.
  if (mountPoint == "/") return !folder.empty() && folder[0] == '/';
  return folder == mountPoint || folder.rfind(mountPoint + "/", 0) == 0;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<MountEntry> mountOf(const std::string& folder) {
  std::optional<MountEntry> best;
  // A later mount over the same point hides the earlier one: >= keeps the last.
  for (const MountEntry& entry : *mountEntries())
    if (holds(entry.mountPoint, folder) && (!best || entry.mountPoint.size() >= best->mountPoint.size())) best = entry;
  return best;
}

DriveKind driveKind(const Drive& drive) {
  static const std::set<std::string> network = {"nfs",  "nfs4",  "cifs", "smb3",     "smbfs",     "sshfs",
                                                "fuse.sshfs", "9p", "afs", "ceph", "glusterfs", "davfs"};
  const std::optional<MountEntry> mount = mountOf(drive.folder);
  if (mount) {
    // The file system type is asked before the mount point, so a cifs share at /media/nas is
    // Network, not Removable.
    if (network.count(mount->fsType)) return DriveKind::Network;
    if (mount->fsType == "iso9660" || mount->fsType == "udf") return DriveKind::CdRom;
    if (mount->fsType == "tmpfs" || mount->fsType == "ramfs") return DriveKind::RamDisk;
    if (startsWith(mount->mountPoint, "/media/") || startsWith(mount->mountPoint, "/run/media/"))
      return DriveKind::Removable;
  }
  return drive.removable ? DriveKind::Removable : DriveKind::Fixed;
}

std::optional<std::uint32_t> serialFromUuid(const std::string& uuid) {
  std::uint32_t serial = 0;
  int digits = 0;
  for (char c : uuid) {
    // In 9e10-77af-22 the dash is skipped and the serial is 0x9E1077AF; the eighth digit fills the
    // 32 bits, so the loop has to stop there.
    if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
    serial = serial << 4 | static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                          ? c - '0'
                                                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    if (++digits == 8) return serial;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> driveSerial(const Drive& drive) {
  const std::optional<MountEntry> mount = mountOf(drive.folder);
  // Sources such as tmpfs or host:/share are no device path, so there is no link to look for.
  if (!mount || mount->device.empty() || mount->device[0] != '/') return std::nullopt;
  const std::filesystem::path device = std::filesystem::path(mount->device).filename();
  std::error_code error;
  for (std::filesystem::directory_iterator at(currentByUuidFolder(), error), end; !error && at != end;
       at.increment(error)) {
    std::error_code linkError;
    const std::filesystem::path target = std::filesystem::read_symlink(at->path(), linkError);
    // Only the last parts are compared, since a link may be relative: ../../sda1 matches
    // /dev/sda1.
    if (!linkError && target.filename() == device) return serialFromUuid(at->path().filename().string());
  }
  return std::nullopt;
}

ScopedMountTable::ScopedMountTable(std::string mountsFile, std::string byUuid)
    : table_(mountTableFile(std::move(mountsFile))) {
  std::lock_guard<std::mutex> lock(byUuidMutex());
  byUuidFolder() = std::move(byUuid);
}

ScopedMountTable::~ScopedMountTable() {
  std::lock_guard<std::mutex> lock(byUuidMutex());
  // Has to stay the same text as the default in byUuidFolder().
  byUuidFolder() = "/dev/disk/by-uuid";
}

}  // namespace platform::fs
