#pragma once
// A small tmpfs of the test's own (a full file system, another device than the temporary
// folder), mounted in a mount namespace of the test process alone so that no mount outlives
// the process and no other process sees it; unmounted when the object goes. Without the
// privilege to mount, the process first enters a user namespace of its own, where it may
// mount (its user id mapped to itself, so it stays the user it was). Where none can be made
// (user namespaces forbidden, threads sharing the file-system context), mounted() is false
// and why() says why.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

class SmallTmpfs {
 public:
  // options: the tmpfs options, "size=16k" for instance.
  SmallTmpfs(const std::string& folder, const char* options) : folder_(folder) {
    std::filesystem::create_directories(folder);
    if (!enterOwnMountNamespace() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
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
  // written anywhere on it fails with ENOSPC. Without the tmpfs it writes nothing: the folder
  // then lies on a disk of the machine.
  void fill() const {
    if (!mounted_) return;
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
  static bool writeProcFile(const char* name, const std::string& text) {
    std::ofstream file(name);
    return static_cast<bool>(file << text << std::flush);
  }
  static bool enterOwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) == 0) return true;
    if (errno != EPERM) return false;
    const std::string user = std::to_string(::geteuid());
    const std::string group = std::to_string(::getegid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!writeProcFile("/proc/self/setgroups", "deny") || !writeProcFile("/proc/self/uid_map", user + " " + user + " 1") ||
        !writeProcFile("/proc/self/gid_map", group + " " + group + " 1")) {
      errno = EPERM;
      return false;
    }
    return true;
  }

  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace testsupport
