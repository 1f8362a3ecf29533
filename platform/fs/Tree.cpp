#include "platform/fs/Tree.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {
namespace {

std::string reason() { return std::strerror(errno); }

Result copyFile(const std::string& source, const std::string& destination, mode_t mode) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return Result::failure("cannot open " + source + ": " + reason());
  struct stat from {};
  struct stat to {};
  // Truncating the destination would empty the source when both are one file.
  if (fstat(in, &from) == 0 && stat(destination.c_str(), &to) == 0 && from.st_dev == to.st_dev &&
      from.st_ino == to.st_ino) {
    close(in);
    return Result::failure("cannot copy " + source + " onto itself (" + destination + ")");
  }
  const int out = open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (out < 0) {
    Result failed = Result::failure("cannot create " + destination + ": " + reason());
    close(in);
    return failed;
  }
  Result result = Result::success();
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result = Result::failure("cannot read " + source + ": " + reason());
      break;
    }
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(n)) {
      const ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n) - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        result = Result::failure("cannot write " + destination + ": " + reason());
        break;
      }
      done += static_cast<std::size_t>(w);
    }
    if (!result) break;
  }
  close(in);
  if (fchmod(out, mode) != 0 && result) result = Result::failure("cannot set the mode of " + destination + ": " + reason());
  if (close(out) != 0 && result) result = Result::failure("cannot write " + destination + ": " + reason());
  return result;
}

Result copyLink(const std::string& source, const std::string& destination) {
  std::vector<char> target(4096);
  const ssize_t n = readlink(source.c_str(), target.data(), target.size());
  if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
    return Result::failure("cannot read the link " + source + ": " + reason());
  }
  struct stat existing {};
  if (lstat(destination.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode)) unlink(destination.c_str());
  if (symlink(std::string(target.data(), static_cast<std::size_t>(n)).c_str(), destination.c_str()) != 0) {
    return Result::failure("cannot create the link " + destination + ": " + reason());
  }
  return Result::success();
}

Result copyEntry(const std::string& source, const std::string& destination) {
  struct stat st {};
  if (lstat(source.c_str(), &st) != 0) return Result::failure("cannot read " + source + ": " + reason());
  if (S_ISLNK(st.st_mode)) return copyLink(source, destination);
  if (S_ISREG(st.st_mode)) return copyFile(source, destination, st.st_mode & 07777);
  if (!S_ISDIR(st.st_mode)) return Result::failure("cannot copy " + source + ": not a file, folder or link");

  struct stat existing {};
  if (lstat(destination.c_str(), &existing) == 0) {
    if (!S_ISDIR(existing.st_mode)) {
      return Result::failure("cannot copy folder " + source + " to " + destination + ": a file of that name exists");
    }
  } else if (mkdir(destination.c_str(), 0700) != 0) {
    return Result::failure("cannot create folder " + destination + ": " + reason());
  }
  DIR* dir = opendir(source.c_str());
  if (dir == nullptr) return Result::failure("cannot read folder " + source + ": " + reason());
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : names) {
    if (Result r = copyEntry(source + "/" + name, destination + "/" + name); !r) return r;
  }
  if (chmod(destination.c_str(), st.st_mode & 07777) != 0) {
    return Result::failure("cannot set the mode of " + destination + ": " + reason());
  }
  return Result::success();
}

}  // namespace

bool isFolderOrInside(const std::string& path, const std::string& folder) {
  struct stat outer {};
  if (path.empty() || folder.empty() || stat(folder.c_str(), &outer) != 0) return false;
  std::error_code failed;
  std::filesystem::path at = std::filesystem::weakly_canonical(path, failed);
  if (failed) at = std::filesystem::path(path).lexically_normal();
  for (;;) {
    struct stat inner {};
    if (stat(at.c_str(), &inner) == 0 && inner.st_dev == outer.st_dev && inner.st_ino == outer.st_ino) return true;
    if (!at.has_relative_path()) return false;
    at = at.parent_path();
  }
}

Result copyRecursive(std::string_view source, std::string_view destination) {
  const std::string from(source);
  const std::string to(destination);
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0) return Result::failure("cannot copy " + from + ": " + reason());
  if (S_ISDIR(st.st_mode)) {
    if (isFolderOrInside(to, from)) {
      return Result::failure("cannot copy folder " + from + " into itself (" + to + ")");
    }
  }
  return copyEntry(from, to);
}

Result removeRecursive(std::string_view path) {
  const std::string target(path);
  std::error_code ec;
  // remove_all removes a link as a link and never descends through one.
  std::filesystem::remove_all(target, ec);
  if (ec) return Result::failure("cannot remove " + target + ": " + ec.message());
  return Result::success();
}

}  // namespace platform::fs
