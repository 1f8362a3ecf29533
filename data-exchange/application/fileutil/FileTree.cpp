#include "data-exchange/application/fileutil/FileTree.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/Tree.h"
#include "platform/prompt/Prompt.h"

#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fileutil {

namespace pp = platform::prompt;

namespace {

std::string withoutTrailingBackslash(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

bool isDriveRoot(const std::string& native) {
  for (const platform::fs::Drive& d : platform::fs::drives())
    if (d.folder == native) return true;
  return false;
}

void errorBox(int textId, int captionId) {
  pp::Message m;
  m.text = drivers::textUtf8(textId);
  m.caption = drivers::textUtf8(captionId);
  m.icon = pp::Icon::Error;
  m.stringId = static_cast<unsigned>(textId);
  pp::show(m);
}

pp::Answer askReplace(const std::string& target) {
  pp::Message m;
  m.text = target + "\n\n" + drivers::textUtf8(355);
  m.caption = drivers::textUtf8(302);
  m.icon = pp::Icon::Warning;
  m.buttons = pp::Buttons::YesNoCancel;
  m.stringId = 355;
  return pp::show(m);
}

int driveIndex(const std::string& path) {
  if (path.empty()) return -1;
  return std::toupper(static_cast<unsigned char>(path[0])) - 'A';
}

// An existing target replaced after the user said Yes: only a regular file, never through
// a link, and never the source itself.
int openReplacement(const std::string& native, const struct stat& source) {
  struct stat st {};
  if (::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  if (st.st_dev == source.st_dev && st.st_ino == source.st_ino) return -1;
  return ::open(native.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool copyBytes(int from, int to) {
  std::vector<char> buffer(10010);
  while (true) {
    const ssize_t got = ::read(from, buffer.data(), 10000);
    if (got < 0) return false;
    if (got == 0) return true;
    if (!writeAll(to, buffer.data(), static_cast<std::size_t>(got))) return false;
  }
}

}  // namespace

bool DeleteTree(const std::string& folder) {
  const std::string native = platform::fs::driveToNative(withoutTrailingBackslash(folder));
  if (native.empty() || isDriveRoot(native)) return false;
  struct stat st {};
  if (::lstat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return static_cast<bool>(platform::fs::removeRecursive(native));
}

bool MakeFolderTree(const std::string& folder) {
  if (folder.size() < 2) return false;
  if (folder.size() <= 3 && folder.find(':') != std::string::npos) return true;
  if (folder.find('\\') == std::string::npos) return false;
  const std::string native = platform::fs::driveToNative(withoutTrailingBackslash(folder));
  if (native.empty()) return false;
  // Only folders below the drive's own folder are made: a drive whose folder is gone (a
  // memory card pulled out) gets no folder made in its place.
  std::size_t from = 1;
  if (folder[1] == ':') {
    const std::string drive = platform::fs::driveToNative(folder.substr(0, 2));
    struct stat st {};
    if (drive.empty() || ::stat(drive.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    from = drive.size() + 1;
  }
  for (std::size_t pos = from; pos <= native.size(); ++pos) {
    if (pos == native.size() || native[pos] == '/') {
      const std::string prefix = native.substr(0, pos);
      if (::mkdir(prefix.c_str(), 0777) != 0 && pos == native.size()) {
        struct stat st {};
        return errno == EEXIST && ::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      }
    }
  }
  return true;
}

bool CopyOneFile(const NoMediumNotice& notice, const std::string& source, const std::string& targetIn, int mode,
                 bool memoryCard) {
  std::string target = targetIn;
  if (!target.empty() && target.back() == '\\') target += PathFileName(source);
  const std::string from = platform::fs::driveToNative(source);
  const std::string to = platform::fs::driveToNative(target);
  if (from.empty()) return false;
  int in = -1;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(from, in, size)) return false;
  struct stat sourceStat {};
  ::fstat(in, &sourceStat);
  bool ok = false;
  bool deleteSource = false;
  int out = to.empty() ? -1 : ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  const int createError = errno;
  if (out < 0 && !to.empty() && createError == EEXIST) {
    const pp::Answer answer = askReplace(target);
    if (answer == pp::Answer::No) {
      ::close(in);
      return true;
    }
    if (answer == pp::Answer::Yes) {
      out = openReplacement(to, sourceStat);
      if (out < 0) errorBox(234, 312);
    }
  } else if (out < 0) {
    errorBox(317, 312);
    if (notice) notice(driveIndex(target));
  }
  if (out >= 0) {
    const bool copied = copyBytes(in, out);
    const bool closed = ::close(out) == 0;
    if (copied && closed) {
      ok = true;
      deleteSource = mode == 1;
    } else {
      ::unlink(to.c_str());
      errorBox(memoryCard ? 414 : 234, 312);
    }
  }
  ::close(in);
  if (deleteSource || (mode & 4) != 0) ::unlink(from.c_str());
  return ok;
}

bool CopyTree(const NoMediumNotice& notice, const std::string& sourceIn, const std::string& targetIn, int mode,
              bool memoryCard) {
  const std::string source = withoutTrailingBackslash(sourceIn);
  std::string target = targetIn;
  if (target.empty() || target.back() != '\\') target += "\\";
  target += PathFileName(source);
  const std::string from = platform::fs::driveToNative(source);
  const std::string to = platform::fs::driveToNative(target);
  if (from.empty() || to.empty()) return false;
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Never into the source itself or below it.
  std::error_code ec;
  const std::string realFrom = std::filesystem::weakly_canonical(from, ec).string();
  const std::string realTo = std::filesystem::weakly_canonical(to, ec).string();
  if (realTo == realFrom || realTo.rfind(realFrom + "/", 0) == 0) return false;
  MakeFolderTree(target);

  std::vector<std::string> names;
  if (DIR* dir = ::opendir(from.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string entry = from + "/" + name;
    struct stat es {};
    if (::lstat(entry.c_str(), &es) != 0) continue;
    if (S_ISLNK(es.st_mode)) continue;  // a link is not followed, nor copied as its target
    const std::string child = source + "\\" + name;
    const bool ok = S_ISDIR(es.st_mode) ? CopyTree(notice, child, target, mode, memoryCard)
                                        : CopyOneFile(notice, child, target + "\\", mode, memoryCard);
    if (!ok) return false;
  }
  if (mode == 1) ::rmdir(from.c_str());
  return true;
}

}  // namespace fileutil
