#include "platform/fs/AtomicSave.h"

#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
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

// "it is" when the name given is the file itself, else the file a link named.
std::string whatStandsAt(const std::string& given, const std::string& target, mode_t mode) {
  const std::string subject = given == target ? std::string("it") : target;
  return subject + " is " + describeFileType(mode) + ", not a regular file";
}

// Renaming over a device, FIFO or socket would put a regular file in its place (as root
// even /dev/full), so only a regular file, a dangling link or nothing may stand at the
// target of a save. target is what saveTarget made of the given name.
std::string specialFileRefusal(const std::string& given, const std::string& target, const char* verb) {
  struct stat st {};
  if (lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return {};
  return std::string("cannot ") + verb + " " + given + ": " + whatStandsAt(given, target, st.st_mode);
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

AtomicFile::AtomicFile(std::string_view path, Durability durability)
    : path_(saveTarget(std::string(path))), given_(path), durability_(durability) {
  error_ = specialFileRefusal(given_, path_, "save");
  if (error_.empty()) error_ = readOnlyRefusal(path_, "save");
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
  if (durability_ == Durability::OnDisk && fsync(fd) != 0) {
    std::string message = "cannot flush " + tempPath_ + " (saving " + path_ + "): " + reason();
    close(fd);
    return fail(std::move(message));
  }
  if (close(fd) != 0) {
    return fail("cannot close " + tempPath_ + " (saving " + path_ + "): " + reason());
  }
  // Something else may have been put at the target since the save began.
  if (std::string refusal = specialFileRefusal(given_, path_, "save"); !refusal.empty()) {
    return fail(std::move(refusal));
  }
  if (rename(tempPath_.c_str(), path_.c_str()) != 0) {
    return fail("cannot rename " + tempPath_ + " to " + path_ + ": " + reason());
  }
  if (durability_ == Durability::OnDisk) syncFolderOf(path_);
  return Result::success();
}

Result atomicSave(std::string_view path, std::string_view bytes) {
  AtomicFile file(path);
  if (!file.isOpen()) return Result::failure(file.error());
  if (Result written = file.write(bytes); !written) return written;
  return file.commit();
}

ReplacementFile::ReplacementFile(std::string_view target) : target_(saveTarget(toNative(target))), given_(target) {
  replacement_ = replacementNameFor(target_);
  refusal_ = specialFileRefusal(given_, target_, "write");
  if (refusal_.empty()) refusal_ = readOnlyRefusal(target_, "write");
}

ReplacementFile::~ReplacementFile() { discard(); }

Result ReplacementFile::commit() {
  if (!pending_) return Result::failure("cannot replace " + target_ + ": already done");
  auto fail = [&](std::string message) {
    discard();
    return Result::failure(std::move(message));
  };
  if (std::string refusal = specialFileRefusal(given_, target_, "write"); !refusal.empty()) return fail(refusal);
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

Result readFile(std::string_view path, std::string& bytes, std::size_t maxBytes) {
  const std::string name(path);
  int fd = -1;
  std::uint64_t size = 0;
  if (Result opened = openRegularFile(name, fd, size); !opened) return opened;
  auto fail = [&](std::string message) {
    close(fd);
    return Result::failure(std::move(message));
  };
  const std::string tooLarge = "cannot read " + name + ": larger than the " + std::to_string(maxBytes) +
                               " bytes such a file may hold";
  if (size > maxBytes) return fail(tooLarge);

  std::string content;
  content.reserve(static_cast<std::size_t>(size));
  char buffer[65536];
  // One byte beyond the cap tells a file that grew while being read from one that fits.
  for (std::size_t room = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes; room > 0;) {
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, room));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot read " + name + ": " + reason());
    }
    content.append(buffer, static_cast<std::size_t>(n));
    room -= static_cast<std::size_t>(n);
  }
  if (content.size() > maxBytes) return fail(tooLarge);
  close(fd);
  bytes = std::move(content);
  return Result::success();
}

}  // namespace platform::fs
