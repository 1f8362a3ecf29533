#include "platform/fs/OpenFiles.h"

#include "platform/fs/FileFromText.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/ShareLock.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <dirent.h>

namespace platform::fs {
namespace {

struct Held {
  std::mutex mutex;
  std::set<OpenFile*> holds;
  // The files the program is saving over themselves, with how many saves each.
  std::map<std::pair<dev_t, ino_t>, int> saving;
};

Held& held() {
  static Held registry;
  return registry;
}

}  // namespace

OpenFile::OpenFile(std::string_view path) : path_(path) {
  take();
  std::lock_guard<std::mutex> lock(held().mutex);
  held().holds.insert(this);
}

OpenFile::~OpenFile() {
  {
    std::lock_guard<std::mutex> lock(held().mutex);
    held().holds.erase(this);
  }
  release();
}

void OpenFile::take() {
  int fd = -1;
  std::uint64_t size = 0;
  if (!openRegularFile(path_, fd, size)) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return;
  }
  // Another open that forbids reading (a writer of the Windows layers) leaves the file held in
  // this program only.
  lockForSharing(fd, false, kShareRead);
  fd_ = fd;
  device_ = st.st_dev;
  inode_ = st.st_ino;
}

void OpenFile::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void OpenFile::holdAgain() {
  release();
  take();
}

SavingOpenFile::SavingOpenFile(std::string_view path) {
  struct stat st {};
  if (::stat(std::string(path).c_str(), &st) != 0) return;
  found_ = true;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  std::lock_guard<std::mutex> lock(held().mutex);
  ++held().saving[{device_, inode_}];
}

SavingOpenFile::~SavingOpenFile() {
  if (!found_) return;
  std::lock_guard<std::mutex> lock(held().mutex);
  auto found = held().saving.find({device_, inode_});
  if (found != held().saving.end() && --found->second == 0) held().saving.erase(found);
  for (OpenFile* hold : held().holds)
    if (hold->isFile(device_, inode_)) hold->holdAgain();
}

bool isOpenInThisProgram(dev_t device, ino_t inode) {
  std::lock_guard<std::mutex> lock(held().mutex);
  if (held().saving.count({device, inode}) > 0) return false;
  for (const OpenFile* hold : held().holds)
    if (hold->isFile(device, inode)) return true;
  return false;
}

namespace {

using Device = std::pair<unsigned, unsigned>;  // major, minor

// The device of the file system the mount holds, as /proc/self/mountinfo gives it: a line
// "36 25 0:42 / /home rw,relatime ...".
std::optional<Device> fileSystemDeviceOfMount(std::uint64_t mountId) {
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::uint64_t id = 0, parent = 0;
    std::string device;
    Device found;
    if (fields >> id >> parent >> device && id == mountId &&
        std::sscanf(device.c_str(), "%u:%u", &found.first, &found.second) == 2)
      return found;
  }
  return std::nullopt;
}

// This process as /proc numbers it: in a process namespace of its own beside the machine's
// /proc (a sandbox) that is not what getpid() says.
long thisProcessInProc() {
  char number[32];
  const ssize_t length = ::readlink("/proc/self", number, sizeof number - 1);
  if (length <= 0) return static_cast<long>(::getpid());
  number[length] = '\0';
  return std::strtol(number, nullptr, 10);
}

// A lock another process holds: the file by its file system's device and inode.
struct HeldLock {
  Device device;
  unsigned long long inode = 0;
};

thread_local unsigned lockTableReads = 0;

// The locks other processes hold, from one read of the lock table.
std::vector<HeldLock> locksOfOtherProcesses() {
  ++lockTableReads;
  std::vector<HeldLock> held;
  // Each held lock is a line "1: FLOCK  ADVISORY  READ 4711 fe:00:123456 0 EOF"; a line
  // with "->" is an open waiting for a lock, which holds nothing yet.
  std::ifstream locks("/proc/locks");
  const long self = thisProcessInProc();
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, file;
    long pid = 0;
    if (!(fields >> number >> kind) || kind == "->" || !(fields >> mode >> access >> pid >> file)) continue;
    HeldLock lock;
    if (std::sscanf(file.c_str(), "%x:%x:%llu", &lock.device.first, &lock.device.second, &lock.inode) != 3) continue;
    if (pid != self) held.push_back(lock);
  }
  return held;
}

// The devices a lock may name a file at path by: stat's, and its file system's, which stat
// does not always give (a btrfs subvolume, an overlay over several file systems). Its inode
// too; false when path cannot be looked at.
bool lockDevicesOf(const std::string& path, std::vector<Device>& devices, unsigned long long& inode) {
  struct statx file {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_MNT_ID, &file) != 0) return false;
  devices = {Device{file.stx_dev_major, file.stx_dev_minor}};
  if ((file.stx_mask & STATX_MNT_ID) != 0)
    if (const std::optional<Device> fileSystem = fileSystemDeviceOfMount(file.stx_mnt_id); fileSystem && *fileSystem != devices.front())
      devices.push_back(*fileSystem);
  inode = file.stx_ino;
  return true;
}

bool onDevice(const Device& device, const std::vector<Device>& devices) {
  return std::find(devices.begin(), devices.end(), device) != devices.end();
}

}  // namespace

bool isOpenInAnotherProgram(const std::string& path) {
  struct statx file {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_MNT_ID, &file) != 0) return false;
  const Device statDevice{file.stx_dev_major, file.stx_dev_minor};
  // The file system's device is looked up only for a lock on the file's inode.
  std::optional<std::optional<Device>> fileSystemDevice;
  for (const HeldLock& lock : locksOfOtherProcesses()) {
    if (lock.inode != file.stx_ino) continue;
    if (lock.device == statDevice) return true;
    if (!fileSystemDevice && (file.stx_mask & STATX_MNT_ID) != 0)
      fileSystemDevice = fileSystemDeviceOfMount(file.stx_mnt_id);
    if (fileSystemDevice && *fileSystemDevice == lock.device) return true;
  }
  return false;
}

std::string heldReason(const std::string& path, HeldFileNamed named) {
  const std::optional<HeldFile> held = heldFileAt(path);
  if (!held) return {};
  const std::string file = named == HeldFileNamed::AsShown ? shownPathMarked(held->path) : held->path;
  return file + (held->inThisProgram ? " is open in this program" : " is open in another program");
}

unsigned lockTableReadsOnThisThread() { return lockTableReads; }

namespace {

// The files below a folder that are held, by inode (locks of other processes) or by device and
// inode (this program's holds), all on the folder's file system.
struct HoldsBelow {
  dev_t device = 0;
  std::set<unsigned long long> lockedElsewhere;
  std::set<ino_t> openHere;
  bool empty() const { return lockedElsewhere.empty() && openHere.empty(); }
};

// Walks folder (a descriptor of it, its path for the answer), depth first, never through a link
// or into another file system, each folder once.
std::optional<HeldFile> findHeldBelow(int folder, const std::string& path, const HoldsBelow& holds,
                                      std::set<ino_t>& visited) {
  DIR* listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return std::nullopt;
  }
  std::optional<HeldFile> found;
  while (!found) {
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != holds.device) continue;
    const std::string at = path + "/" + name;
    if (S_ISREG(st.st_mode)) {
      if (holds.openHere.count(st.st_ino) > 0 && isOpenInThisProgram(st.st_dev, st.st_ino))
        found = HeldFile{at, true};
      else if (holds.lockedElsewhere.count(st.st_ino) > 0)
        found = HeldFile{at, false};
    } else if (S_ISDIR(st.st_mode) && visited.insert(st.st_ino).second) {
      const int inner = ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner >= 0) found = findHeldBelow(inner, at, holds, visited);
    }
  }
  ::closedir(listing);
  return found;
}

}  // namespace

std::optional<HeldFile> heldFileBelow(const std::string& folder) {
  std::vector<Device> devices;
  unsigned long long inode = 0;
  struct stat st {};
  if (!lockDevicesOf(folder, devices, inode) || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return std::nullopt;
  HoldsBelow holds;
  holds.device = st.st_dev;
  for (const HeldLock& lock : locksOfOtherProcesses())
    if (onDevice(lock.device, devices)) holds.lockedElsewhere.insert(lock.inode);
  {
    std::lock_guard<std::mutex> lock(held().mutex);
    for (const OpenFile* hold : held().holds)
      if (hold->holds() && hold->device() == st.st_dev) holds.openHere.insert(hold->inode());
  }
  if (holds.empty()) return std::nullopt;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::set<ino_t> visited{st.st_ino};
  return findHeldBelow(fd, folder, holds, visited);
}

std::optional<HeldFile> heldFileAt(const std::string& path) {
  struct stat at {};
  if (::lstat(path.c_str(), &at) != 0) return std::nullopt;
  if (S_ISDIR(at.st_mode)) return heldFileBelow(path);
  if (!S_ISREG(at.st_mode)) return std::nullopt;
  if (isOpenInThisProgram(at.st_dev, at.st_ino)) return HeldFile{path, true};
  if (isOpenInAnotherProgram(path)) return HeldFile{path, false};
  return std::nullopt;
}

}  // namespace platform::fs
