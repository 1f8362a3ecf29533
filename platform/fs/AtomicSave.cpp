#include "platform/fs/AtomicSave.h"

#include "platform/fs/Path.h"

#include <atomic>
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

// Why a file must not be replaced: a rename would get past a file the user made
// read-only, which writing to it in place would not.
std::string readOnlyRefusal(const std::string& path, const char* verb) {
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
    return std::string("cannot ") + verb + " " + path + ": " + reason();
  return {};
}

// Unique within the process by the counter, between processes by the process id; the
// leading dot keeps it out of listings of the finished files.
std::string replacementNameFor(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = fileName(target);
  const std::string folder = target.substr(0, target.size() - name.size());
  return folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".part";
}

}  // namespace

AtomicFile::AtomicFile(std::string_view path) : path_(saveTarget(std::string(path))) {
  error_ = readOnlyRefusal(path_, "save");
  if (!error_.empty()) return;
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

ReplacementFile::ReplacementFile(std::string_view target) : target_(saveTarget(toNative(target))) {
  replacement_ = replacementNameFor(target_);
  refusal_ = readOnlyRefusal(target_, "write");
}

ReplacementFile::~ReplacementFile() { discard(); }

Result ReplacementFile::commit() {
  if (!pending_) return Result::failure("cannot replace " + target_ + ": already done");
  auto fail = [&](std::string message) {
    discard();
    return Result::failure(std::move(message));
  };
  const int fd = open(replacement_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("cannot open " + replacement_ + ": " + reason());
  const bool synced = fsync(fd) == 0;
  const std::string syncFailure = synced ? std::string() : reason();
  close(fd);
  if (!synced) return fail("cannot flush " + replacement_ + " (writing " + target_ + "): " + syncFailure);
  struct stat old {};
  if (stat(target_.c_str(), &old) == 0) chmod(replacement_.c_str(), old.st_mode & 07777);
  if (rename(replacement_.c_str(), target_.c_str()) != 0)
    return fail("cannot rename " + replacement_ + " to " + target_ + ": " + reason());
  pending_ = false;
  syncFolderOf(target_);
  return Result::success();
}

void ReplacementFile::discard() {
  if (!pending_) return;
  pending_ = false;
  unlink(replacement_.c_str());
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
