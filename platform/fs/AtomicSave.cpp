#include "platform/fs/AtomicSave.h"

#include "platform/fs/Path.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

std::string reason() { return std::strerror(errno); }

// The mode a newly created file gets: 0666 less the process umask. The umask is read
// from /proc so that no other thread ever sees it changed.
mode_t newFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
  }
  return 0644;
}

// Saving through a symbolic link updates the file it points at, as writing to it would;
// renaming over the link would replace the link by a file.
std::string saveTarget(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  }
  return path;
}

void syncFolderOf(const std::string& path) {
  std::string folder = directoryOf(path);
  if (folder.empty()) folder = ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

AtomicFile::AtomicFile(std::string_view path) : path_(saveTarget(std::string(path))) {
  // Replacing by rename would get past a file the user made read-only; writing to it
  // in place would not, so neither does a save.
  if (access(path_.c_str(), F_OK) == 0 && access(path_.c_str(), W_OK) != 0) {
    error_ = "cannot save " + path_ + ": " + reason();
    return;
  }
  std::string folder = directoryOf(path_);
  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  std::string pattern = prefix + "." + fileName(path_) + ".XXXXXX";
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = "cannot create a temporary file beside " + path_ + ": " + reason();
    return;
  }
  tempPath_ = pattern;
  struct stat old {};
  const mode_t mode = stat(path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
  fchmod(fd_, mode);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) {
    close(fd_);
    unlink(tempPath_.c_str());
  }
}

Result AtomicFile::write(std::string_view bytes) {
  if (fd_ < 0) return Result::failure(error_.empty() ? "cannot write " + path_ + ": not open" : error_);
  if (!error_.empty()) return Result::failure(error_);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = "cannot write " + tempPath_ + " (saving " + path_ + "): " + reason();
      return Result::failure(error_);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Result::success();
}

Result AtomicFile::commit() {
  if (fd_ < 0 || !error_.empty()) {
    return Result::failure(error_.empty() ? "cannot save " + path_ + ": already saved" : error_);
  }
  const int fd = fd_;
  fd_ = -1;
  auto fail = [&](std::string message) {
    error_ = std::move(message);
    unlink(tempPath_.c_str());
    return Result::failure(error_);
  };
  if (fsync(fd) != 0) {
    std::string message = "cannot flush " + tempPath_ + " (saving " + path_ + "): " + reason();
    close(fd);
    return fail(std::move(message));
  }
  if (close(fd) != 0) {
    return fail("cannot close " + tempPath_ + " (saving " + path_ + "): " + reason());
  }
  if (rename(tempPath_.c_str(), path_.c_str()) != 0) {
    return fail("cannot rename " + tempPath_ + " to " + path_ + ": " + reason());
  }
  syncFolderOf(path_);
  return Result::success();
}

Result atomicSave(std::string_view path, std::string_view bytes) {
  AtomicFile file(path);
  if (!file.isOpen()) return Result::failure(file.error());
  if (Result written = file.write(bytes); !written) return written;
  return file.commit();
}

Result readFile(std::string_view path, std::string& bytes) {
  const std::string name(path);
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Result::failure("cannot open " + name + ": " + reason());
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string message = "cannot read " + name + ": " + reason();
      close(fd);
      return Result::failure(std::move(message));
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  bytes = std::move(content);
  return Result::success();
}

}  // namespace platform::fs
