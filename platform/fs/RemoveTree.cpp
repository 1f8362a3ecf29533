#include "platform/fs/Tree.h"

#include "platform/fs/FileFromText.h"
#include "platform/fs/MountTable.h"
#include "platform/fs/OpenFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {
namespace {

// An entry of the tree that would stay, and why.
struct Stays {
  std::string path;
  std::string why;
  int code = 0;
};

// The immutable or append-only flag of the folder or regular file at name in
// folder, which no user, root included, may remove or (for a folder) take
// entries from.
int lockedFlag(int folder, const char *name) {
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  int flags = 0;
  const bool read = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  ::close(fd);
  if (!read) return 0;
  if ((flags & FS_IMMUTABLE_FL) != 0) return EPERM;
  if ((flags & FS_APPEND_FL) != 0) return EPERM;
  return 0;
}

// Whether the entries of the folder fd (at path) may be removed by this user:
// write permission, a writable file system, no immutable flag (access sees
// those), and no append-only flag.
std::optional<Stays> entriesMayNotGo(int fd, const std::string &path) {
  if (::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0)
    return Stays{path, "its entries cannot be removed (" + std::string(std::strerror(errno)) + ")", errno};
  if (const int code = lockedFlag(fd, "."); code != 0)
    return Stays{path, "its entries cannot be removed (" + std::string(std::strerror(code)) + ")", code};
  return std::nullopt;
}

// Walks the folder fd (at path, on device) before anything goes: the first
// entry that would stay, a file system mounted inside included; each folder
// once, never through a link.
std::optional<Stays> findStaysBelow(int fd, const std::string &path, dev_t device) {
  DIR *listing = ::fdopendir(fd);
  if (listing == nullptr) {
    const int code = errno;
    ::close(fd);
    return Stays{path, "it cannot be read (" + std::string(std::strerror(code)) + ")", code};
  }
  std::optional<Stays> found;
  bool empty = true;
  while (!found) {
    const dirent *entry = ::readdir(listing);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (empty) {
      empty = false;
      found = entriesMayNotGo(::dirfd(listing), path);
      if (found) break;
    }
    const std::string at = path + "/" + name;
    struct stat st {};
    if (::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (st.st_dev != device) {
      found = Stays{at, "a drive is mounted there", EBUSY};
      break;
    }
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    if (const int code = lockedFlag(::dirfd(listing), entry->d_name); code != 0) {
      found = Stays{at, "it cannot be removed (" + std::string(std::strerror(code)) + ")", code};
      break;
    }
    if (S_ISDIR(st.st_mode)) {
      const int inner = ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner < 0) {
        found = Stays{at, "it cannot be read (" + std::string(std::strerror(errno)) + ")", errno};
        break;
      }
      found = findStaysBelow(inner, at, device);
    }
  }
  ::closedir(listing);
  return found;
}

// A drive mounted at target or below it, as the mount table names it: a bind mount of the
// tree's own file system included, whose entries carry the tree's device number.
std::optional<Stays> findMountAtOrBelow(const std::string& target) {
  char* resolved = ::realpath(target.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  const std::string root(resolved);
  std::free(resolved);
  const auto mounts = mountEntries();
  if (!mounts) return std::nullopt;
  for (const MountEntry& mount : *mounts) {
    const std::string& at = mount.mountPoint;
    const bool below = root == "/" ? true
                                   : at == root || (at.size() > root.size() && at.compare(0, root.size(), root) == 0 &&
                                                    at[root.size()] == '/');
    if (below) return Stays{target + at.substr(root == "/" ? 0 : root.size()), "a drive is mounted there", EBUSY};
  }
  return std::nullopt;
}

// The first entry of the tree at target that would stay: target itself where
// its folder may not lose it, else the first entry below it.
std::optional<Stays> findStays(const std::string &target) {
  const std::string::size_type slash = target.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return std::nullopt;
  std::optional<Stays> found;
  if (::faccessat(parentFd, ".", W_OK | X_OK, AT_EACCESS) != 0)
    found = Stays{target, "its folder may not lose it (" + std::string(std::strerror(errno)) + ")", errno};
  const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
  if (!found)
    if (const int code = lockedFlag(parentFd, name.c_str()); code != 0)
      found = Stays{target, "it cannot be removed (" + std::string(std::strerror(code)) + ")", code};
  struct stat st {};
  if (!found && ::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
    const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
      found = Stays{target, "it cannot be read (" + std::string(std::strerror(errno)) + ")", errno};
    else
      found = findStaysBelow(fd, target, st.st_dev);
  }
  ::close(parentFd);
  return found;
}

// Removes the entries of the folder fd (at path, on device) and then the folder
// itself from parent; never descends into another file system. The first entry
// that stays, if any; removed counts what went.
std::optional<Stays> removeBelow(int parent, const std::string &name, const std::string &path, dev_t device,
                                 unsigned &removed) {
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Stays{path, std::strerror(errno), errno};
  DIR *listing = ::fdopendir(fd);
  if (listing == nullptr) {
    const int code = errno;
    ::close(fd);
    return Stays{path, std::strerror(code), code};
  }
  std::vector<std::string> names;
  while (const dirent *entry = ::readdir(listing)) {
    const std::string entryName = entry->d_name;
    if (entryName != "." && entryName != "..") names.push_back(entryName);
  }
  std::optional<Stays> found;
  for (const std::string &entryName : names) {
    const std::string at = path + "/" + entryName;
    struct stat st {};
    if (::fstatat(::dirfd(listing), entryName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (st.st_dev != device) {
      found = Stays{at, "a drive is mounted there", EBUSY};
    } else if (S_ISDIR(st.st_mode)) {
      found = removeBelow(::dirfd(listing), entryName, at, device, removed);
    } else if (::unlinkat(::dirfd(listing), entryName.c_str(), 0) == 0) {
      ++removed;
    } else {
      found = Stays{at, std::strerror(errno), errno};
    }
    if (found) break;
  }
  ::closedir(listing);
  if (found) return found;
  if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) return Stays{path, std::strerror(errno), errno};
  ++removed;
  return std::nullopt;
}

}  // namespace

Result removeRecursive(std::string_view path, HeldFileNamed named) {
  const std::string target(path);
  const auto shown = [named](const std::string &at) {
    return named == HeldFileNamed::AsShown ? shownPathMarked(at) : at;
  };
  const std::string refused = "cannot remove " + shown(target) + ": ";
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return Result::success();
    return Result::failure(refused + std::strerror(errno), errno);
  }
  // A tree holding a file this or another program has open stays whole, as its
  // move does.
  if (const std::string held = heldReason(target, named); !held.empty()) return Result::failure(refused + held, EBUSY);
  // So does a tree where any entry would stay: the user reads which, and why,
  // before anything goes.
  if (S_ISDIR(st.st_mode))
    if (const std::optional<Stays> mounted = findMountAtOrBelow(target))
      return Result::failure(refused + shown(mounted->path) + ": " + mounted->why, mounted->code);
  if (const std::optional<Stays> stays = findStays(target))
    return Result::failure(refused + shown(stays->path) + ": " + stays->why, stays->code);
  const std::string::size_type slash = target.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
  const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return Result::failure(refused + std::strerror(errno), errno);
  unsigned removed = 0;
  std::optional<Stays> stays;
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(parentFd, name.c_str(), 0) != 0) stays = Stays{target, std::strerror(errno), errno};
  } else {
    stays = removeBelow(parentFd, name, target, st.st_dev, removed);
  }
  ::close(parentFd);
  if (!stays) return Result::success();
  // Something changed while the tree went: what stays is named, and whether
  // others went.
  const std::string others = removed > 0 ? "; other entries were removed" : "";
  return Result::failure(refused + shown(stays->path) + " stayed: " + stays->why + others, stays->code);
}

}  // namespace platform::fs
