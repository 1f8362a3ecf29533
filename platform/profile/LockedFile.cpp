#include "platform/profile/LockedFile.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/text/Gbk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::profile {

namespace {

class FileLock {
 public:
  explicit FileLock(const std::string& lockPath) {
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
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
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool locked() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

// One lock per file whatever the case its callers spell it in: "Mirel.INI" and "mirel.ini"
// are one file to the programs sharing it.
std::string lockPathFor(const std::string& path) {
  const std::string folder = fs::directoryOf(path);
  const std::string name = "." + text::asciiLower(fs::fileName(path)) + ".lock";
  return folder.empty() ? name : fs::join(folder, name);
}

}  // namespace

IniDocument loadForReading(const std::string& path) {
  std::string bytes;
  if (!fs::fileExists(path) || !fs::readFile(path, bytes)) return {};
  return IniDocument::parse(bytes);
}

std::string editLocked(const std::string& requestedPath, const std::function<void(IniDocument&)>& edit) {
  const std::string folder = fs::directoryOf(requestedPath);
  if (!folder.empty() && !fs::directoryExists(folder))
    return "cannot write " + requestedPath + ": the folder " + folder + " does not exist";

  FileLock lock(lockPathFor(requestedPath));
  if (!lock.locked()) return "cannot lock " + requestedPath + ": " + lock.error();

  // Another program may have created the file, spelled differently, while we waited.
  const std::string path = fs::resolveNoCase(requestedPath);
  std::string before;
  if (fs::fileExists(path)) {
    if (auto read = fs::readFile(path, before); !read) return read.error;
  }
  IniDocument doc = IniDocument::parse(before);
  edit(doc);
  const std::string after = doc.text();
  if (after == before && fs::fileExists(path)) return {};
  if (auto saved = fs::atomicSave(path, after); !saved) return saved.error;
  return {};
}

}  // namespace platform::profile
