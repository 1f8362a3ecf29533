#pragma once
// A small tmpfs of the test's own (a full file system, another device than the temporary
// folder), mounted in a mount namespace of the test process alone so that no mount outlives
// the process and no other process sees it; unmounted when the object goes. Where none can be
// made (no privilege, threads sharing the file-system context), mounted() is false and why()
// says why: the test skips what needs it.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sched.h>
#include <sys/mount.h>

namespace testsupport {

class SmallTmpfs {
 public:
  // options: the tmpfs options, "size=16k" for instance.
  SmallTmpfs(const std::string& folder, const char* options) : folder_(folder) {
    std::filesystem::create_directories(folder);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
      why_ = std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallTmpfs() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  bool mounted() const { return mounted_; }
  // Fills the file system up to its last byte (files named filler*), so that the next byte
  // written anywhere on it fails with ENOSPC.
  void fill() const {
    std::ofstream filler(folder_ + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
    std::ofstream last(folder_ + "/filler-tail", std::ios::binary);
    while (last.put('f') && last.flush()) {
    }
  }
  const std::string& why() const { return why_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace testsupport
