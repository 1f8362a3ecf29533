#include "platform/fs/OpenFiles.h"

#include "platform/fs/ShareLock.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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

bool isOpenInAnotherProgram(dev_t device, ino_t inode) {
  // Each held lock is a line "1: FLOCK  ADVISORY  READ 4711 fe:00:123456 0 EOF"; a line
  // with "->" is an open waiting for a lock, which holds nothing yet.
  std::ifstream locks("/proc/locks");
  const long self = static_cast<long>(::getpid());
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, file;
    long pid = 0;
    if (!(fields >> number >> kind) || kind == "->" || !(fields >> mode >> access >> pid >> file)) continue;
    unsigned deviceMajor = 0, deviceMinor = 0;
    unsigned long long node = 0;
    if (std::sscanf(file.c_str(), "%x:%x:%llu", &deviceMajor, &deviceMinor, &node) != 3) continue;
    if (pid != self && deviceMajor == major(device) && deviceMinor == minor(device) && node == inode) return true;
  }
  return false;
}

}  // namespace platform::fs
