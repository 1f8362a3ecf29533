/*
 * Copies a file, a link or a whole folder without following links, and judges by device and inode
 * whether one path lies inside another. copyRecursive refuses a folder going into itself, then
 * notes the identity of the source's regular files, and only then lets copyEntry walk the tree,
 * with those identities as part of its rules. The walk stops at the first failure and leaves what
 * it has already copied.
 */
#include "platform/fs/Tree.h"

#include "platform/fs/CopyFile.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/ReplaceRules.h"

#include <atomic>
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

// Every file below path (links not followed), for the copy to refuse them as targets.
void addSourceFiles(const std::string& path, SourceFiles& sources) {
  // What cannot be read is passed over without a word here; copyEntry visits the same entries
  // afterwards and reports the failure.
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISREG(st.st_mode)) sources.add(st.st_dev, st.st_ino);
  if (!S_ISDIR(st.st_mode)) return;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // The folder is closed before going deeper, so a deep tree does not hold one open descriptor per
  // level.
  closedir(dir);
  for (const std::string& name : names) addSourceFiles(path + "/" + name, sources);
}

// The link is made under a name of its own beside the destination and renamed over it, so
// an old file there is replaced, never deleted first.
Result copyLink(const std::string& source, const std::string& destination) {
  std::vector<char> target(4096);
  const ssize_t n = readlink(source.c_str(), target.data(), target.size());
  // readlink cuts a long target without saying so, so a full buffer may be a cut one: 4095 bytes
  // are accepted, 4096 are refused.
  if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
    return Result::failure("cannot read the link " + source + ": " + reason(), errno);
  }
  struct stat existing {};
  // lstat looks at the entry itself, so only a real folder is refused; a link to a folder is
  // replaced like any other link.
  if (lstat(destination.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    return Result::failure("cannot create the link " + destination + ": " + std::strerror(EISDIR), EISDIR);
  }
  // The process number keeps programs apart and the counter keeps threads and repeated calls
  // apart: the first link of process 812 for "/d/a" is made as "/d/.a.812-1.link".
  static std::atomic<unsigned> counter{0};
  const std::string name = destination.substr(destination.rfind('/') + 1);
  const std::string beside = destination.substr(0, destination.size() - name.size()) + "." + name + "." +
                             std::to_string(getpid()) + "-" + std::to_string(++counter) + ".link";
  if (symlink(std::string(target.data(), static_cast<std::size_t>(n)).c_str(), beside.c_str()) != 0 ||
      rename(beside.c_str(), destination.c_str()) != 0) {
    // Saved first, because unlink may change errno.
    const int code = errno;
    unlink(beside.c_str());
    return Result::failure("cannot create the link " + destination + ": " + std::strerror(code), code);
  }
  return Result::success();
}

Result copyEntry(const std::string& source, const std::string& destination, const ReplaceRules& rules,
                 CopiedTimes times) {
  struct stat st {};
  if (lstat(source.c_str(), &st) != 0) return Result::failure("cannot read " + source + ": " + reason());
  if (S_ISLNK(st.st_mode)) return copyLink(source, destination);
  if (S_ISREG(st.st_mode)) return copyFile(source, destination, rules, times);
  if (!S_ISDIR(st.st_mode)) return Result::failure("cannot copy " + source + ": not a file, folder or link", EINVAL);

  // A real folder already at the destination is merged into. A link there is refused even when it
  // leads to a folder, as the copy would otherwise write outside the destination tree.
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
    if (Result r = copyEntry(source + "/" + name, destination + "/" + name, rules, times); !r) return r;
  }
  // The mode comes last: a source folder of mode 0555, applied at once, would keep an ordinary
  // user from filling the copy. Until then a new folder has 0700, and it keeps that if a copy
  // inside it fails. A folder that was already there takes the source's mode too.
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
  // Resolves the links in the part of the path that exists and keeps the rest, so a destination
  // not yet made can be judged.
  std::filesystem::path at = std::filesystem::weakly_canonical(path, failed);
  if (failed) at = std::filesystem::path(path).lexically_normal();
  for (;;) {
    struct stat inner {};
    // A missing folder fails stat and the climb goes on: for "/a/b/new" against "/a", "new" is
    // missing, "/a/b" differs and "/a" matches. The root is compared too before the answer is
    // false.
    if (stat(at.c_str(), &inner) == 0 && inner.st_dev == outer.st_dev && inner.st_ino == outer.st_ino) return true;
    if (!at.has_relative_path()) return false;
    at = at.parent_path();
  }
}

Result copyRecursive(std::string_view source, std::string_view destination, CopiedTimes times) {
  const std::string from(source);
  const std::string to(destination);
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0) return Result::failure("cannot copy " + from + ": " + reason());
  // A link to a folder is not a folder to lstat, so it skips this test and is copied as a link.
  if (S_ISDIR(st.st_mode)) {
    if (isFolderOrInside(to, from)) {
      return Result::failure("cannot copy folder " + from + " into itself (" + to + ")");
    }
  }
  SourceFiles sources = readsNothing();
  // Must be finished before the first write: a target may be a hard link to a source file the walk
  // has not reached yet.
  addSourceFiles(from, sources);
  return copyEntry(from, to, intoFolder(sources), times);
}

}  // namespace platform::fs
