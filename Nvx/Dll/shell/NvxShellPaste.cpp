#include "Nvx/Dll/shell/NvxShellPaste.h"

#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/DriveMap.h"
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
#include <utility>
#include <vector>

namespace {

constexpr int kMaxNameAttempts = 1000;
constexpr const char* kCopiedFilesFormat = "x-special/gnome-copied-files";

// A local file's path by the bytes its URI names: a name that is no UTF-8 stays percent-encoded
// in the URI and comes back as those bytes.
std::string localPathOf(const QUrl& url) {
  if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost"))) return {};
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

std::vector<std::string> localFiles(const QMimeData& data) {
  std::vector<std::string> files;
  for (const QUrl& url : data.urls())
    if (std::string path = localPathOf(url); !path.empty()) files.push_back(std::move(path));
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
      const int fd = platform::fs::createFile(target, platform::fs::kGenericWrite, platform::fs::kCreateNew, 0, 0600);
      if (fd >= 0) {
        platform::fs::closeFile(fd);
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

// The errno of a failed step, EIO when the system gave none.
int lastError() { return errno != 0 ? errno : EIO; }

// 0 when the item arrived, else the errno of the failure; a failed copy leaves nothing behind.
int copyInto(const std::string& source, const struct stat& status, const std::string& folder) {
  const std::string name = std::filesystem::path(source).filename().string();
  errno = 0;
  const std::optional<std::string> target = reserve(folder, name, status.st_mode);
  if (!target) return lastError();
  const platform::fs::Result copied = platform::fs::copyRecursive(source, *target);
  if (copied) return 0;
  platform::fs::removeRecursive(*target);
  return copied.code != 0 ? copied.code : EIO;
}

int moveInto(const std::string& source, const struct stat& status, const std::string& folder) {
  const std::string name = std::filesystem::path(source).filename().string();
  for (int n = 1; n <= kMaxNameAttempts; ++n) {
    if (NvxRenameNoReplace(source, folder + "/" + NvxPasteCandidateName(name, n))) return 0;
    if (errno == EXDEV) {
      if (const int copyError = copyInto(source, status, folder); copyError != 0) return copyError;
      const platform::fs::Result removed = platform::fs::removeRecursive(source);
      return removed ? 0 : (removed.code != 0 ? removed.code : EIO);
    }
    if (errno != EEXIST) return lastError();
  }
  return EEXIST;
}

// An item as the user knows it: its drive path, or the native path where no drive holds it.
std::string shownPath(const std::string& native) {
  const std::string drive = platform::fs::nativeToDrive(native);
  return drive.empty() ? native : drive;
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

QUrl NvxFileUrl(const std::string& native) {
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(native).toPercentEncoding("/"));
}

bool NvxClipboardHasFiles(const QMimeData* data) { return data && !localFiles(*data).empty(); }

bool NvxClipboardFilesCut(const QMimeData& data) {
  return data.data(kCopiedFilesFormat).startsWith("cut\n");
}

BOOL NvxPasteFiles(const QMimeData& data, const std::string& folderNative, NvxShellFailures* failures) {
  NvxShellFailures unused;
  NvxShellFailures& failed = failures ? *failures : unused;
  const std::size_t failedBefore = failed.count();
  if (!NvxIsRealFolder(folderNative)) {
    failed.addError(shownPath(folderNative), ENOTDIR);
    return FALSE;
  }
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(folderNative, error);
  if (error) {
    failed.addError(shownPath(folderNative), error.value());
    return FALSE;
  }
  // What no local file stands for is named, also where nothing else is on the clipboard.
  for (const QUrl& url : data.urls())
    if (localPathOf(url).empty())
      failed.addReason(url.toDisplayString().toStdString(), IDS_NVX_SHELL_PASTE_ELSEWHERE);
  const std::vector<std::string> files = localFiles(data);
  if (files.empty()) return FALSE;
  const bool cut = NvxClipboardFilesCut(data);
  for (const std::string& file : files) {
    struct stat status{};
    const std::filesystem::path source = std::filesystem::path(file).lexically_normal();
    const std::string name = source.filename().string();
    if (::lstat(source.c_str(), &status) != 0) {
      failed.addError(shownPath(source.string()), errno);
      continue;
    }
    if (!NvxIsPlainItemName(name) || !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode) || S_ISLNK(status.st_mode))) {
      failed.addReason(shownPath(source.string()), IDS_NVX_SHELL_PASTE_NO_FILE);
      continue;
    }
    // The canonical place of the item itself (its folder resolved, a link kept as a link).
    const std::filesystem::path item = std::filesystem::canonical(source.parent_path(), error) / name;
    if (error) {
      failed.addError(shownPath(source.string()), error.value());
      continue;
    }
    if (S_ISDIR(status.st_mode) && inside(folder, item)) {
      failed.addReason(shownPath(item.string()), IDS_NVX_SHELL_PASTE_INTO_ITSELF);
      continue;
    }
    // A cut pasted where it already is stays as it is.
    if (cut && item.parent_path() == folder) continue;
    const int why = cut ? moveInto(item.string(), status, folder.string()) : copyInto(item.string(), status, folder.string());
    if (why != 0) failed.addError(shownPath(item.string()), why);
  }
  const bool all = failed.count() == failedBefore;
  if (cut && all) QApplication::clipboard()->clear();
  return all ? TRUE : FALSE;
}
