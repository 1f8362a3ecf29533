/*
 * Finds the mount point of a path, measures its free space and classifies it against two limits.
 * CheckState does the measuring and stores the state under the mount point's name, so all paths on
 * one file system share an entry; GetLastState answers from that store when it can. The guard
 * protects limits and states. The utility class forwards to one shared instance and fills in the
 * default limit before a query.
 */
#include "Components/Basics/DiskSpace.h"

#include "platform/fs/Path.h"
#include "platform/fs/FileFromText.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr std::uint64_t kDefaultLowLimit = 102400000;

// Acquires the guard on construction and ties it to the enclosing block.
class GuardScope {
 public:
  explicit GuardScope(CCriticalSectionSyncGuard& guard) : lock_(guard, false) { lock_.Acquire(); }

 private:
  CSyncGuardLock lock_;
};

CDiskSpace& libraryDiskSpace() {
  static CDiskSpace diskSpace;
  return diskSpace;
}

void applyDefaultLimit() {
  // Also sets the minimum, to 51 200 000 bytes.
  if (libraryDiskSpace().GetLowLimit() == 0) libraryDiskSpace().SetGeneralDefaultLowLimit(kDefaultLowLimit);
}

}  // namespace

std::uint64_t CDiskSpace::GetLowLimit() {
  GuardScope scope(guard_);
  return lowLimit_;
}

std::uint64_t CDiskSpace::GetMinLimit() {
  GuardScope scope(guard_);
  return minLimit_;
}

void CDiskSpace::SetGeneralDefaultLowLimit(std::uint64_t bytes) {
  GuardScope scope(guard_);
  lowLimit_ = bytes;
  // This replaces any minimum set before, so a separate minimum has to be set after the low limit.
  minLimit_ = bytes / 2;
}

void CDiskSpace::SetGeneralDefaultMinLimit(std::uint64_t bytes) {
  GuardScope scope(guard_);
  minLimit_ = bytes;
}

CString CDiskSpace::GetDiskFromThePath(const char* path) {
  if (!path || !*path) return CString();
  std::error_code error;
  // Made absolute so that climbing by parents ends at the root even for a relative path.
  std::filesystem::path at = std::filesystem::absolute(platform::fs::pathOfText(path).native(), error);
  if (error) return CString();
  struct stat info {};
  // Climbs to the nearest ancestor that exists, so a file not yet created is judged by its folder.
  while (::stat(at.c_str(), &info) != 0) {
    if (!at.has_relative_path()) return CString();
    at = at.parent_path();
  }
  // Climb while the parent lies on the same file system: the top is the mount point.
  const dev_t device = info.st_dev;
  while (at.has_relative_path()) {
    struct stat parent {};
    // A change of device number means the parent belongs to another file system. With a disk
    // mounted at /mnt/data, /mnt/data/out climbs to /mnt/data and stops there.
    if (::stat(at.parent_path().c_str(), &parent) != 0 || parent.st_dev != device) break;
    at = at.parent_path();
  }
  return at.string();
}

CDiskSpace::StateType CDiskSpace::CheckState(const char* path, CString* disk, std::uint64_t* totalBytes,
                                             std::uint64_t* freeBytes, StateType* previous) {
  const CString diskName = GetDiskFromThePath(path);
  struct statvfs space {};
  // The disk is asked, not the path: an output file or folder that is still to be made
  // lies on a disk whose space is known.
  if (diskName.empty() || ::statvfs(diskName.c_str(), &space) != 0) return SpaceUnknown;
  const std::uint64_t total = static_cast<std::uint64_t>(space.f_blocks) * space.f_frsize;
  // f_bavail leaves out blocks reserved for privileged users, and both counts are in units of
  // f_frsize.
  const std::uint64_t freeToCaller = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
  if (totalBytes) *totalBytes = total;
  if (freeBytes) *freeBytes = freeToCaller;
  if (disk) *disk = diskName;

  // Taken only after the system calls, so a slow disk does not hold up other users of the guard.
  GuardScope scope(guard_);
  // The minimum is tested first, and a value equal to a limit is not below it. With the default
  // limits, 40 000 000 free bytes are critical, 60 000 000 low and 102 400 000 ok.
  const StateType state = freeToCaller < minLimit_ ? SpaceCritical : freeToCaller < lowLimit_ ? SpaceLow : SpaceOk;
  // try_emplace leaves an existing entry alone, so the old state can still be read before it is
  // overwritten.
  auto [entry, inserted] = states_.try_emplace(diskName, state);
  if (previous) *previous = inserted ? SpaceNoState : entry->second;
  entry->second = state;
  return state;
}

CDiskSpace::StateType CDiskSpace::GetLastState(const char* path) {
  const CString diskName = GetDiskFromThePath(path);
  {
    // The block ends before CheckState, which acquires the guard itself.
    GuardScope scope(guard_);
    const auto found = states_.find(diskName);
    if (found != states_.end()) return found->second;
  }
  return CheckState(path);
}

void CDiskSpaceUtil::SetGeneralDefaultLowLimit(std::uint64_t bytes) { libraryDiskSpace().SetGeneralDefaultLowLimit(bytes); }

void CDiskSpaceUtil::SetGeneralDefaultMinLimit(std::uint64_t bytes) { libraryDiskSpace().SetGeneralDefaultMinLimit(bytes); }

CDiskSpace::StateType CDiskSpaceUtil::GetLastState(const char* path) {
  applyDefaultLimit();
  return libraryDiskSpace().GetLastState(path);
}

CDiskSpace::StateType CDiskSpaceUtil::CheckState(const char* path, CString* disk, std::uint64_t* totalBytes,
                                                 std::uint64_t* freeBytes, CDiskSpace::StateType* previous) {
  applyDefaultLimit();
  return libraryDiskSpace().CheckState(path, disk, totalBytes, freeBytes, previous);
}
