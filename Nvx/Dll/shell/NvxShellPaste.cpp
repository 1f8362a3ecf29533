#include "Nvx/Dll/shell/NvxShellPaste.h"

#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "platform/fs/Tree.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

constexpr int kMaxNameAttempts = 1000;
constexpr const char* kCopiedFilesFormat = "x-special/gnome-copied-files";

std::vector<std::string> localFiles(const QMimeData& data) {
  std::vector<std::string> files;
  for (const QUrl& url : data.urls())
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) files.push_back(url.toLocalFile().toStdString());
  return files;
}

// Whether folder is item or lies below it (both canonical).
bool inside(const std::filesystem::path& folder, const std::filesystem::path& item) {
  auto f = folder.begin();
  for (auto i = item.begin(); i != item.end(); ++i, ++f)
    if (f == folder.end() || *f != *i) return false;
  return true;
}

// Reserves a free name in folder for an item of that type: a new empty folder, a new empty
// file, or (for a link) only the name; the path, nullopt when none is free.
std::optional<std::string> reserve(const std::string& folder, const std::string& name, mode_t type) {
  for (int n = 1; n <= kMaxNameAttempts; ++n) {
    const std::string target = folder + "/" + NvxPasteCandidateName(name, n);
    if (S_ISDIR(type)) {
      if (::mkdir(target.c_str(), 0700) == 0) return target;
    } else if (S_ISREG(type)) {
      const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd >= 0) {
        ::close(fd);
        return target;
      }
    } else {
      struct stat status{};
      if (::lstat(target.c_str(), &status) != 0 && errno == ENOENT) return target;
      continue;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool copyInto(const std::string& source, const struct stat& status, const std::string& folder) {
  const std::string name = std::filesystem::path(source).filename().string();
  const std::optional<std::string> target = reserve(folder, name, status.st_mode);
  if (!target) return false;
  if (platform::fs::copyRecursive(source, *target)) return true;
  platform::fs::removeRecursive(*target);
  return false;
}

bool moveInto(const std::string& source, const struct stat& status, const std::string& folder) {
  const std::string name = std::filesystem::path(source).filename().string();
  for (int n = 1; n <= kMaxNameAttempts; ++n) {
    if (NvxRenameNoReplace(source, folder + "/" + NvxPasteCandidateName(name, n))) return true;
    if (errno == EXDEV) return copyInto(source, status, folder) && platform::fs::removeRecursive(source);
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

std::string NvxPasteCandidateName(const std::string& name, int n) {
  if (n <= 1) return name;
  const std::size_t dot = name.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string stem = hasExtension ? name.substr(0, dot) : name;
  const std::string extension = hasExtension ? name.substr(dot) : std::string();
  return stem + " (" + std::to_string(n) + ")" + extension;
}

bool NvxClipboardHasFiles(const QMimeData* data) { return data && !localFiles(*data).empty(); }

bool NvxClipboardFilesCut(const QMimeData& data) {
  return data.data(kCopiedFilesFormat).startsWith("cut\n");
}

BOOL NvxPasteFiles(const QMimeData& data, const std::string& folderNative) {
  if (!NvxIsRealFolder(folderNative)) return FALSE;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(folderNative, error);
  if (error) return FALSE;
  const std::vector<std::string> files = localFiles(data);
  if (files.empty()) return FALSE;
  const bool cut = NvxClipboardFilesCut(data);
  // URIs of other machines are not pasted.
  bool all = files.size() == static_cast<std::size_t>(data.urls().size());
  for (const std::string& file : files) {
    struct stat status{};
    const std::filesystem::path source = std::filesystem::path(file).lexically_normal();
    const std::string name = source.filename().string();
    if (::lstat(source.c_str(), &status) != 0 || !NvxIsPlainItemName(name) ||
        !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode) || S_ISLNK(status.st_mode))) {
      all = false;
      continue;
    }
    // The canonical place of the item itself (its folder resolved, a link kept as a link).
    const std::filesystem::path item = std::filesystem::canonical(source.parent_path(), error) / name;
    if (error || (S_ISDIR(status.st_mode) && inside(folder, item))) {
      all = false;
      continue;
    }
    // A cut pasted where it already is stays as it is.
    if (cut && item.parent_path() == folder) continue;
    if (!(cut ? moveInto(item.string(), status, folder.string()) : copyInto(item.string(), status, folder.string())))
      all = false;
  }
  if (cut && all) QApplication::clipboard()->clear();
  return all ? TRUE : FALSE;
}
