#include "platform/fs/OpenFiles.h"

#include "platform/fs/RegularFile.h"
#include "platform/fs/ShareLock.h"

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

}  // namespace

bool isOpenInAnotherProgram(const std::string& path) {
  struct statx file {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_MNT_ID, &file) != 0) return false;
  // Locks name a file by its file system's device, which stat does not always give (a btrfs
  // subvolume, an overlay over several file systems): that one is looked up when needed.
  const Device statDevice{file.stx_dev_major, file.stx_dev_minor};
  std::optional<std::optional<Device>> fileSystemDevice;
  // Each held lock is a line "1: FLOCK  ADVISORY  READ 4711 fe:00:123456 0 EOF"; a line
  // with "->" is an open waiting for a lock, which holds nothing yet.
  std::ifstream locks("/proc/locks");
  const long self = thisProcessInProc();
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, held;
    long pid = 0;
    if (!(fields >> number >> kind) || kind == "->" || !(fields >> mode >> access >> pid >> held)) continue;
    Device device;
    unsigned long long node = 0;
    if (std::sscanf(held.c_str(), "%x:%x:%llu", &device.first, &device.second, &node) != 3) continue;
    if (pid == self || node != file.stx_ino) continue;
    if (device == statDevice) return true;
    if (!fileSystemDevice && (file.stx_mask & STATX_MNT_ID) != 0)
      fileSystemDevice = fileSystemDeviceOfMount(file.stx_mnt_id);
    if (fileSystemDevice && *fileSystemDevice == device) return true;
  }
  return false;
}

}  // namespace platform::fs
