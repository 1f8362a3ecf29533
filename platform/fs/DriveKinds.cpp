#include "platform/fs/DriveKinds.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace platform::fs {
namespace {

struct Sources {
  std::string mounts = "/proc/mounts";
  std::string byUuid = "/dev/disk/by-uuid";
};

std::mutex& sourcesMutex() {
  static std::mutex m;
  return m;
}

Sources& sources() {
  static Sources s;
  return s;
}

Sources currentSources() {
  std::lock_guard<std::mutex> lock(sourcesMutex());
  return sources();
}

// The mount table escapes blanks and the like as \ooo.
std::string unescape(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(field[i + 2])) && std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
      out += static_cast<char>(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8));
      i += 3;
      continue;
    }
    out += field[i];
  }
  return out;
}

bool holds(const std::string& mountPoint, const std::string& folder) {
  if (mountPoint == "/") return !folder.empty() && folder[0] == '/';
  return folder == mountPoint || folder.rfind(mountPoint + "/", 0) == 0;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<MountEntry> mountOf(const std::string& folder) {
  std::ifstream table(currentSources().mounts);
  std::optional<MountEntry> best;
  std::string line;
  // A bounded line: the table is the kernel's or a test's, never a user's file.
  while (std::getline(table, line)) {
    if (line.size() > 8192) continue;
    std::istringstream fields(line);
    MountEntry entry;
    if (!(fields >> entry.device >> entry.mountPoint >> entry.fsType)) continue;
    entry.device = unescape(entry.device);
    entry.mountPoint = unescape(entry.mountPoint);
    // A later mount over the same point hides the earlier one: >= keeps the last.
    if (holds(entry.mountPoint, folder) && (!best || entry.mountPoint.size() >= best->mountPoint.size())) best = entry;
  }
  return best;
}

DriveKind driveKind(const Drive& drive) {
  static const std::set<std::string> network = {"nfs",  "nfs4",  "cifs", "smb3",     "smbfs",     "sshfs",
                                                "fuse.sshfs", "9p", "afs", "ceph", "glusterfs", "davfs"};
  const std::optional<MountEntry> mount = mountOf(drive.folder);
  if (mount) {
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
  if (!mount || mount->device.empty() || mount->device[0] != '/') return std::nullopt;
  const std::filesystem::path device = std::filesystem::path(mount->device).filename();
  std::error_code error;
  for (std::filesystem::directory_iterator at(currentSources().byUuid, error), end; !error && at != end;
       at.increment(error)) {
    std::error_code linkError;
    const std::filesystem::path target = std::filesystem::read_symlink(at->path(), linkError);
    if (!linkError && target.filename() == device) return serialFromUuid(at->path().filename().string());
  }
  return std::nullopt;
}

ScopedMountTable::ScopedMountTable(std::string mountsFile, std::string byUuidFolder) {
  std::lock_guard<std::mutex> lock(sourcesMutex());
  sources() = Sources{std::move(mountsFile), std::move(byUuidFolder)};
}

ScopedMountTable::~ScopedMountTable() {
  std::lock_guard<std::mutex> lock(sourcesMutex());
  sources() = Sources{};
}

}  // namespace platform::fs
