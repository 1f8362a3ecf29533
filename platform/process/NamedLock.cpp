#include "platform/process/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::process {

namespace {

// The folder must be ours alone: a folder someone else made under /tmp (or a link planted
// there) would let them hold or watch our locks.
bool isPrivateFolder(const std::string& folder, std::string& why) {
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    why = "not a folder";
    return false;
  }
  if (st.st_uid != ::getuid()) {
    why = "owned by another user";
    return false;
  }
  if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    why = std::string("cannot make it private: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// Mutex names may hold any character; the file name keeps letters, digits and a few
// safe marks and turns everything else (separators above all) into '_'.
std::string lockFileName(const std::string& name) {
  std::string file;
  for (unsigned char c : name) {
    const bool safe = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                      c == '_' || c == '.' || c >= 0x80;
    file += safe ? static_cast<char>(c) : '_';
  }
  if (file.empty() || file[0] == '.') file.insert(0, "_");
  return file + ".lock";
}

}  // namespace

std::string runtimeFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  std::string folder;
  if (xdg && *xdg && ::access(xdg, W_OK | X_OK) == 0)
    folder = std::string(xdg) + "/Terrak";
  else
    folder = "/tmp/Terrak-" + std::to_string(::getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "cannot create the run-time folder %s: %s\n", folder.c_str(), std::strerror(errno));
    return {};
  }
  std::string why;
  if (!isPrivateFolder(folder, why)) {
    std::fprintf(stderr, "refusing the run-time folder %s: %s\n", folder.c_str(), why.c_str());
    return {};
  }
  return folder;
}

std::unique_ptr<NamedLock> NamedLock::tryAcquire(const std::string& name, std::string* error) {
  if (error) error->clear();
  const std::string folder = runtimeFolder();
  if (folder.empty()) {
    if (error) *error = "no private run-time folder for the lock " + name;
    return nullptr;
  }
  std::string path = folder + "/" + lockFileName(name);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const std::string why = "cannot open the lock file " + path + ": " + std::strerror(errno);
    std::fprintf(stderr, "%s\n", why.c_str());
    if (error) *error = why;
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    if (code != EWOULDBLOCK && error) *error = "cannot lock " + path + ": " + std::strerror(code);
    return nullptr;
  }
  return std::unique_ptr<NamedLock>(new NamedLock(fd, std::move(path)));
}

// The file stays: removing it would let a third process lock a fresh file of the same
// name while a second one still waits on the old.
NamedLock::~NamedLock() { ::close(fd_); }

}  // namespace platform::process
