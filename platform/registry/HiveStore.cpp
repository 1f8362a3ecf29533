#include "platform/registry/HiveStore.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/registry/HiveReader.h"
#include "platform/registry/HiveWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform::registry {

namespace {

const char* rootName(Hive hive) {
  return hive == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

const char* fileName(Hive hive) { return hive == Hive::LocalMachine ? "HKLM.reg" : "HKCU.reg"; }

class HiveLock {
 public:
  explicit HiveLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      error_ = std::strerror(errno);
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      error_ = std::strerror(errno);
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  ~HiveLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;
  bool locked() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace

std::string registryFolder() {
  const char* configured = std::getenv("TERRAK_REGISTRY_DIR");
  if (configured && *configured) return configured;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/Terrak/registry";
}

std::string hiveFilePath(Hive hive) { return fs::join(registryFolder(), fileName(hive)); }

HiveContent loadHive(Hive hive) {
  const std::string path = hiveFilePath(hive);
  std::string bytes;
  if (!fs::fileExists(path) || !fs::readFile(path, bytes)) return HiveContent(rootName(hive));
  return readHive(bytes, rootName(hive)).hive;
}

std::string changeHive(Hive hive, const std::function<bool(HiveContent&)>& change) {
  const std::string folder = registryFolder();
  const std::string path = hiveFilePath(hive);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create the registry folder " + folder + ": " + ec.message();

  HiveLock lock(fs::join(folder, std::string(".") + fileName(hive) + ".lock"));
  if (!lock.locked()) return "cannot lock " + path + ": " + lock.error();

  std::string bytes;
  if (fs::fileExists(path)) {
    if (auto read = fs::readFile(path, bytes); !read) return read.error;
  }
  HiveReadResult current = readHive(bytes, rootName(hive));
  // Rewriting a file we could not fully read would drop what we did not understand.
  if (current.errorLine != 0)
    return "cannot change " + path + ": line " + std::to_string(current.errorLine) + ": " + current.error;
  if (!change(current.hive)) return {};
  if (auto saved = fs::atomicSave(path, writeHive(current.hive)); !saved) return saved.error;
  return {};
}

}  // namespace platform::registry
