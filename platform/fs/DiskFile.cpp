/*
 * Ties a path to the device and inode its name had when it was found, so that a later check can
 * tell whether the name still leads to the same entry. That identity comes from the disk or from a
 * folder listing, and stillListed compares it with a fresh lstat. Separate functions turn paths
 * into text for messages, and two process-wide counters record identity looks and files named.
 */
#include "platform/fs/DiskFile.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/ShownName.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform::fs {

namespace {

std::atomic<std::size_t> identityLookCount{0};
std::atomic<std::size_t> filesNamedCount{0};

}  // namespace

std::size_t identityLooks() { return identityLookCount; }

std::size_t filesNamed() { return filesNamedCount; }

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
  ++identityLookCount;
  struct stat status {};
  if (path.empty() || ::lstat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::string shownPath(const std::filesystem::path& path) {
  const std::string native = path.lexically_normal().string();
  const std::string drive = path.is_absolute() ? nativeToDrive(native) : std::string();
  return text::shownName(drive.empty() ? native : drive);
}

std::string reasonShowing(std::string reason, const std::filesystem::path& path) {
  if (path.empty()) return reason;
  // A part in GBK bytes beside its UTF-8 twin marked, so the reason tells the two apart.
  return reasonShowing(std::move(reason), path.native(), shownPathMarked(path));
}

std::string reasonShowing(std::string reason, std::string_view native, std::string_view shown) {
  // An empty native would be found at every position, and the loop below would never end.
  if (native.empty()) return reason;
  // The search resumes behind the inserted text, so a shown form that itself contains native is
  // not replaced again.
  for (std::size_t at = reason.find(native); at != std::string::npos; at = reason.find(native, at + shown.size()))
    reason.replace(at, native.size(), shown);
  return reason;
}

// identityOf reads path_, not the moved-from parameter, which works because path_ is declared
// before identity_.
DiskFile::DiskFile(std::filesystem::path path) : path_(std::move(path)), identity_(identityOf(path_)) {
  ++filesNamedCount;
}

DiskFile::DiskFile(std::filesystem::path path, std::optional<FileIdentity> identity)
    : path_(std::move(path)), identity_(identity) {
  ++filesNamedCount;
}

DiskFile DiskFile::listed(const std::filesystem::path& folder, const FolderEntry& entry) {
  std::optional<FileIdentity> identity;
  // Inode 0 counts as unknown: the file then has no identity, and stillListed passes it without a
  // look.
  if (entry.inode != 0) identity = FileIdentity{entry.device, entry.inode};
  return DiskFile(folder / entry.name, identity);
}

std::string DiskFile::shownName() const { return text::shownName(path_.filename().string()); }

Result DiskFile::stillListed() const {
  if (!identity_) return Result::success();
  ++identityLookCount;
  struct stat status {};
  if (::lstat(path_.c_str(), &status) != 0) {
    // Kept before shown() builds its text, which may change errno.
    const int code = errno;
    return Result::failure(shown() + ": " + std::strerror(code), code);
  }
  // A folder another file system is mounted on reads with that file system's device and root
  // inode, not as its folder listed it: it is the same entry.
  const bool mountPoint = S_ISDIR(status.st_mode) && static_cast<std::uint64_t>(status.st_dev) != identity_->device;
  // Another file renamed over the name brings its own inode and is refused, while a file rewritten
  // in place keeps both numbers and passes.
  if (mountPoint || (static_cast<std::uint64_t>(status.st_ino) == identity_->inode &&
                     static_cast<std::uint64_t>(status.st_dev) == identity_->device))
    return Result::success();
  return Result::failure(shown() + ": it was replaced by another file since it was listed", ESTALE);
}

}  // namespace platform::fs
